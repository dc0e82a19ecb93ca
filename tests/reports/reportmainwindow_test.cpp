#include "../documents/demoshopwindow.h"
#include "app/dialogs/ui/calendar.h"
#include "reportpagetest.h"
#include <QAbstractButton>
#include <QAction>
#include "app/core/mainpages.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include "app/settings/mainplacement.h"
#include "app/util/twips.h"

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
    windowSession().DbConnection.reset();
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

namespace {

// The size the main window opens at on a 1366 x 768 screen whose panel takes
// 40 pixels, when no placement was saved.
QRect openingOn1366(const QWidget& main)
{
    const MainPlacement placement = MainPlacement::load();
    EXPECT_FALSE(placement.saved);
    return MainPlacement::onScreen(placement.toPixels(Twips::perPixel(&main)), QRect(0, 0, 1366, 728));
}

QRect placeIn(const QWidget* w, const QWidget* in)
{
    return QRect(w->mapTo(in, QPoint(0, 0)), w->size());
}

// The Reports page as laid out now: every control shown lies apart from the
// others and inside the page, no caption or kind name is cut, and each
// heading stands over its column.
void expectLaidOutApart(ReportListDin& page)
{
    QList<QWidget*> shown;
    for (QWidget* w : page.Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            shown << w;
    ASSERT_GT(shown.size(), 4 + 1 + 12 * 4);
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(page.Frame1->rect().contains(shown[i]->geometry())) << shown[i]->objectName().toStdString();
        for (int j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " over " << shown[j]->objectName().toStdString();
        // A caption shows whole.
        if (qobject_cast<QLabel*>(shown[i]) || qobject_cast<QCheckBox*>(shown[i])) {
            EXPECT_GE(shown[i]->width(), shown[i]->sizeHint().width()) << shown[i]->objectName().toStdString();
        }
        if (auto* box = qobject_cast<QComboBox*>(shown[i])) {
            EXPECT_GE(box->width(), box->minimumSizeHint().width()) << box->objectName().toStdString();
        }
    }
    const auto across = [&](const QWidget* w) {
        const QRect r = placeIn(w, page.Frame1);
        return std::pair{r.left(), r.right()};
    };
    const auto over = [&](const char* heading, const QWidget* column) {
        const auto* label = page.Frame1->findChild<QLabel*>(QLatin1String(heading));
        ASSERT_NE(label, nullptr) << heading;
        const auto [l1, r1] = across(label);
        const auto [l2, r2] = across(column);
        EXPECT_TRUE(l1 <= r2 && l2 <= r1) << heading << " is not over its column";
    };
    over("Label2_0", page.grpReport[0]);
    over("Label2_1", page.chkReport[0]);
    over("Label2_2", page.sbtTotal[0]);
    over("Label2_3", page.srtReport[0]);
    // The kind list, the print button and the wizard's frame lie apart, on the page.
    const QList<QWidget*> parts{page.ListReports, page.cmdOK, static_cast<QWidget*>(page.Frame1)};
    for (int i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(page.rect().contains(parts[i]->geometry())) << parts[i]->objectName().toStdString();
        for (int j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()));
    }
    EXPECT_TRUE(page.parentWidget()->rect().contains(page.geometry()));
    // Every kind's name shows whole.
    for (int i = 0; i < page.ListReports->count(); ++i) {
        const QListWidgetItem* item = page.ListReports->item(i);
        EXPECT_LE(QFontMetrics(page.ListReports->font()).horizontalAdvance(item->text()),
                  page.ListReports->viewport()->width())
            << item->text().toStdString();
    }
}

}

// The main window opens, on a 1366 x 768 screen, large enough for every one
// of its pages: none makes it grow, none is squeezed below its least size.
TEST_P(ReportMainWindowTest, TheOpeningSizeFitsTheScreenAndHoldsEveryPage)
{
    const QRect opening = openingOn1366(*main);
    const MainPlacement placement = MainPlacement::load();
    // Not cut down to the screen: it fits whole, with room for a title bar.
    EXPECT_EQ(opening.size(), placement.toPixels(Twips::perPixel(main.get())).size());
    EXPECT_LE(opening.width(), 1366);
    EXPECT_LE(opening.height() + 30, 728);
    main->show();
    main->resize(opening.size());
    QApplication::processEvents();
    ASSERT_EQ(main->size(), opening.size());
    for (const MainPages::Page& p : MainPages::table()) {
        SCOPED_TRACE(p.tab);
        main->ChangeTab(p.tab);
        QApplication::processEvents();
        EXPECT_EQ(main->size(), opening.size());
        if (QWidget* page = main->hostedPage()) {
            EXPECT_GE(page->width(), page->minimumSizeHint().width());
            EXPECT_GE(page->height(), page->minimumSizeHint().height());
        }
    }
}

// At the opening size, at the least the window can be made, and with kinds of
// long and short column names, the Reports page shows its headings, rows and
// kind names whole and apart.
TEST_P(ReportMainWindowTest, ThePageLaysOutWithoutOverlapAtTheOpeningSizeAndTheLeast)
{
    const QRect opening = openingOn1366(*main);
    main->show();
    main->resize(opening.size());
    main->ChangeTab(MainPages::ReportTab);
    QApplication::processEvents();
    ReportListDin* page = reports();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(main->size(), opening.size());
    for (const char* kind : {"Inventory Report", "Invoice Report", "Payment to vendors Report"}) {
        SCOPED_TRACE(kind);
        if (page->ListReports->findItems(QLatin1String(kind), Qt::MatchExactly).isEmpty())
            continue;
        chooseKind(*page, QLatin1String(kind));
        QApplication::processEvents();
        expectLaidOutApart(*page);
    }
    main->grab().save(testOutputDir() + QStringLiteral("/reports-page-opening.png"));

    main->resize(100, 100);
    QApplication::processEvents();
    EXPECT_GT(main->width(), 100);
    expectLaidOutApart(*page);
    main->grab().save(testOutputDir() + QStringLiteral("/reports-page-least.png"));
}

INSTANTIATE_ON_BOTH_ENGINES(ReportMainWindowTest);
