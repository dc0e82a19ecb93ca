#include "../documents/demoshop.h"
#include "app/dialogs/calendar.h"
#include "reportpagetest.h"
#include <QAbstractButton>
#include <QAction>
#include "app/mainwindow/mainpages.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

using namespace ReportUi;

namespace {

// The real main window over the demo shop, reaching the Reports page as a clerk does.
class ReportMainWindowTest : public DemoMainWindowTest {
protected:
    ReportListDin* reports() const { return qobject_cast<ReportListDin*>(main->hostedPage()); }
    bool menuVisible(const char* name) const
    {
        QAction* a = main->menuItem(QString::fromLatin1(name));
        return a && a->isVisible();
    }
};

}

TEST_P(ReportMainWindowTest, TheToolbarButtonAndTheListsMenuShowTheReportPage)
{
    main->show();
    QAbstractButton* button = main->button(QStringLiteral("cmdReports"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    click(button);
    ASSERT_NE(reports(), nullptr);
    EXPECT_EQ(main->currentTab(), 11);
    EXPECT_EQ(reports()->pbCurrent_Form(), QStringLiteral("Inventory Report"));
    EXPECT_TRUE(menuVisible("mnuReport"));
    EXPECT_TRUE(menuVisible("mnuFonts"));

    // The Report and Fonts menus reach the page's operations.
    fakeMessages().inputs = {QStringLiteral("Shelf count"), QStringLiteral("By the door")};
    main->menuItem(QStringLiteral("mnuRHeader"))->trigger();
    main->menuItem(QStringLiteral("mnuComments"))->trigger();
    EXPECT_EQ(reports()->logic().title(), QStringLiteral("Shelf count"));
    EXPECT_EQ(reports()->logic().comment(), QStringLiteral("By the door"));
    CommonDialogs::FontChoice font;
    font.name = QStringLiteral("Liberation Sans");
    font.pointSizeTenths = 110;
    font.weight = 400;
    fakeDialogs().fonts.push_back(font);
    main->menuItem(QStringLiteral("mnuGFont"))->trigger();
    EXPECT_EQ(reports()->logic().font(ReportPageLogic::GroupFont).pointSize(), 11);
    EXPECT_FALSE(reports()->logic().font(ReportPageLogic::GroupFont).bold());

    main->ChangeTab(MainPages::MainTab);
    EXPECT_EQ(reports(), nullptr);
    main->menuItem(QStringLiteral("mnuListReport"))->trigger();
    ASSERT_NE(reports(), nullptr);
    // A fresh page: the title is the kind's again.
    EXPECT_EQ(reports()->logic().title(), QStringLiteral("Inventory Report"));
}

TEST_P(ReportMainWindowTest, AKeyInADateBoxOpensThePickerAndRowsOutliveTheWindow)
{
    main->show();
    main->ChangeTab(11);
    ReportListDin* page = reports();
    ASSERT_NE(page, nullptr);
    chooseKind(*page, QStringLiteral("Invoice Report"));
    // Row 5 holds "Date" in the invoice table.
    ASSERT_EQ(page->Combo1[5]->currentText(), QStringLiteral("Custom Group"));
    choose(page->Combo1[5], QStringLiteral("Date"));
    choose(page->Combo2[5], QStringLiteral(">"));
    bool picked = false;
    fakeModal().handlers.push_back([&](QDialog& d) {
        picked = dynamic_cast<Calendar*>(&d) != nullptr;
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    page->Text1[5]->setFocus();
    QTest::keyClick(page->Text1[5], Qt::Key_A);
    EXPECT_TRUE(picked);
    EXPECT_EQ(page->Text1[5]->text(), QStringLiteral("03/15/2026"));

    choose(page->Combo1[0], QStringLiteral("Customer Name"));
    choose(page->Combo2[0], QStringLiteral("Like"));
    type(page->Text1[0], QStringLiteral("Sport"));
    click(page->chkReport[0]);
    click(page->grpReport[0]);
    click(page->srtReport[5]);
    main->grab().save(testOutputDir() + QStringLiteral("/reports-page.png"));
    bool shown = false;
    fakeModal().handlers.push_back([&](QDialog&) {
        shown = true;
        return int(QDialog::Rejected);
    });
    click(page->cmdOK);
    EXPECT_TRUE(shown);

    // A new main window over the same data folder.
    main.reset();
    appState().DbConnection.reset();
    main = std::make_unique<frmMain>();
    main->show();
    main->ChangeTab(11);
    page = reports();
    ASSERT_NE(page, nullptr);
    chooseKind(*page, QStringLiteral("Invoice Report"));
    EXPECT_EQ(page->Combo1[5]->currentText(), QStringLiteral("Date"));
    EXPECT_EQ(page->Combo2[5]->currentText(), QStringLiteral(">"));
    EXPECT_EQ(page->Text1[5]->text(), QStringLiteral("03/15/2026"));
    EXPECT_EQ(page->Combo1[0]->currentText(), QStringLiteral("Customer Name"));
    EXPECT_EQ(page->Text1[0]->text(), QStringLiteral("Sport"));
    EXPECT_TRUE(page->chkReport[0]->isChecked());
    EXPECT_TRUE(page->grpReport[0]->isChecked());
    EXPECT_TRUE(page->srtReport[5]->isChecked());
}

INSTANTIATE_ON_BOTH_ENGINES(ReportMainWindowTest);
