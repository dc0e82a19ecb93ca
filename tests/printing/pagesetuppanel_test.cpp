#include "app/services/ui/currentprinter.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "fakes.h"
#include "pdforacle.h"
#include "previewtestsupport.h"
#include "printing/printtarget.h"
#include "printing/ui/pagesetuppanel.h"
#include "printing/ui/previewwindow.h"
#include "printtesttools.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// The template preview over invoices laid out by the stub, each key on two
// pages, on the program's printer (Letter, PDF).
class PageSetupPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int k = 1; k <= 3; ++k) {
            insertInvoice(data.db(), k, QStringLiteral("10%1").arg(k));
            stub.plan().pages.insert(k, 2);
        }
        QFile(data.dataFile(QStringLiteral("Invoice.dtm"))).open(QIODevice::WriteOnly);
        pdf = data.dataFile(QStringLiteral("printed.pdf"));
        printTest::usePdfPrinter(pdf);
        PageSetupPanel::install();
        window = open(PreviewMode::Template);
    }
    void TearDown() override
    {
        window.reset();
        PreviewWindow::installPageSetupPanel(nullptr);
        currentPrinter().setPageOrientation(QPageLayout::Portrait);
    }

    std::unique_ptr<PreviewWindow> open(PreviewMode mode)
    {
        PreviewBatch b;
        b.iniPath = appState().iniPath();
        b.kind = QStringLiteral("Invoice");
        b.keys = {1, 2, 3};
        b.mode = mode;
        return std::make_unique<PreviewWindow>(std::make_unique<PreviewLogic>(b, windowSession(), PrintTarget::program()));
    }

    // The Print Options button; the panel once it was first shown.
    void pressPrintOptions() { window->printOptionsButton()->click(); }
    PageSetupPanel* panel() const { return window->findChild<PageSetupPanel*>(QStringLiteral("frmPrintOptions")); }
    bool panelShown() const { return panel() && !panel()->isHidden(); }
    QStringList boxes() const
    {
        return {panel()->box(QStringLiteral("txtTop"))->text(), panel()->box(QStringLiteral("txtLeft"))->text(),
                panel()->box(QStringLiteral("txtBottom"))->text(), panel()->box(QStringLiteral("txtRight"))->text()};
    }
    void type(const char* name, const QString& text) const { panel()->box(QString::fromLatin1(name))->setText(text); }

    // Section "Printer" as stored: top, left, bottom, whole page, orientation;
    // empty texts where a key was never written.
    static QStringList stored()
    {
        QStringList values;
        for (const char* key : {"TopMargin", "LeftMargin", "BottomMargin", "WholeDoc", "Orientation"})
            values << printTest::writtenValue(QStringLiteral("Printer"), QString::fromLatin1(key)).value_or(QString());
        return values;
    }

    Fakes fakes;
    PreviewDatabase data;
    StubProducerScope stub{PreviewMode::Template, QStringLiteral("Invoice")};
    QString pdf;
    std::unique_ptr<PreviewWindow> window;
};
}

// The button shows the panel with the current values and hides it again;
// neither hiding nor Cancel stores or lays out anything, and the next
// showing has the stored values again.
TEST_F(PageSetupPanelTest, ShowingHidingAndCancelChangeNothing)
{
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(window->printOptionsButton()->toolTip(), QStringLiteral("Print Options"));
    pressPrintOptions();
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(panel()->title(), QStringLiteral("Print Options"));
    // Letter, no document template yet: (12240 - 700 - 0) / 56.7 = 203.5.
    EXPECT_EQ(boxes(), QStringList({"12", "12", "12", "204"}));
    EXPECT_TRUE(panel()->orientation(0)->isChecked());
    EXPECT_EQ(panel()->orientation(1)->text(), QStringLiteral("Landscape"));
    EXPECT_FALSE(panel()->wholeDoc()->isChecked());
    EXPECT_TRUE(panel()->box(QStringLiteral("txtRight"))->isReadOnly());
    EXPECT_TRUE(panel()->box(QStringLiteral("txtTop"))->alignment() & Qt::AlignRight);

    const int batches = stub.plan().batches;
    type("txtTop", QStringLiteral("30"));
    panel()->orientation(1)->setChecked(true);
    panel()->wholeDoc()->setChecked(true);
    pressPrintOptions();
    EXPECT_FALSE(panelShown());

    pressPrintOptions();
    EXPECT_EQ(boxes(), QStringList({"12", "12", "12", "204"}));
    EXPECT_TRUE(panel()->orientation(0)->isChecked());
    EXPECT_FALSE(panel()->wholeDoc()->isChecked());
    type("txtLeft", QStringLiteral("40"));
    panel()->cancelButton()->click();
    EXPECT_FALSE(panelShown());

    EXPECT_EQ(stored(), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(stub.plan().batches, batches);
    pressPrintOptions();
    EXPECT_EQ(boxes()[1], QStringLiteral("12"));
}

// OK stores what the boxes read as and lays the batch out again with the
// new margins; a box that is no number keeps the previous margin, and the
// next showing has the stored values.
TEST_F(PageSetupPanelTest, OkStoresTheBoxesAndLaysOutAgain)
{
    struct Case {
        const char* name;
        QString top, left, bottom;
        bool wholeDoc;
        QStringList stored;
        QStringList shownNext;
    };
    const QList<Case> cases = {
        {"unchanged", "12", "12", "12", false, {"680", "680", "680", "False", "1"}, {"12", "12", "12", "204"}},
        {"two millimetres at least", "0", "1", "-5", true, {"113", "113", "113", "True", "1"}, {"2", "2", "2", "214"}},
        {"halves to even", "12.5", "13.5", "12.5", false, {"680", "793", "680", "False", "1"}, {"12", "14", "12", "202"}},
        {"no number keeps", "abc", "20", "", false, {"680", "1134", "680", "False", "1"}, {"12", "20", "12", "196"}},
        {"a third of the page", "500", "500", "500", false, {"5280", "4080", "5280", "False", "1"}, {"93", "72", "93", "144"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pressPrintOptions();
        ASSERT_TRUE(panelShown());
        type("txtTop", c.top);
        type("txtLeft", c.left);
        type("txtBottom", c.bottom);
        panel()->wholeDoc()->setChecked(c.wholeDoc);
        const int batches = stub.plan().batches;
        panel()->okButton()->click();
        EXPECT_FALSE(panelShown());
        EXPECT_EQ(stored(), c.stored);

        // A new layout from the stored values.
        EXPECT_EQ(stub.plan().batches, batches + 1);
        ASSERT_FALSE(stub.plan().seen.isEmpty());
        const PreviewPageState& seen = stub.plan().seen.last();
        EXPECT_EQ(QStringList({QString::number(seen.TopMargin), QString::number(seen.LeftMargin),
                               QString::number(seen.BottomMargin), seen.WholeDoc ? "True" : "False"}),
                  c.stored.mid(0, 4));

        pressPrintOptions();
        EXPECT_EQ(boxes(), c.shownNext);
        EXPECT_EQ(panel()->wholeDoc()->isChecked(), c.wholeDoc);
        pressPrintOptions();
    }
}

// Landscape and OK: the batch is laid out on the landscape page from page 1
// at 100 %, and a print from the same window comes out in landscape.
TEST_F(PageSetupPanelTest, LandscapeLaysOutAndPrintsOnTheTurnedPage)
{
    REQUIRE_TOOL("pdfinfo");
    window->zoomBox()->setCurrentIndex(window->zoomBox()->findText(QStringLiteral("50")));
    emit window->zoomBox()->activated(window->zoomBox()->currentIndex());
    window->navButton(2)->click();
    ASSERT_EQ(window->logic().currentPage(), 2);
    ASSERT_EQ(window->pageSizeLabel()->text(), QStringLiteral("21.59cm x 27.94cm"));

    pressPrintOptions();
    panel()->orientation(1)->setChecked(true);
    panel()->okButton()->click();

    EXPECT_EQ(stored().value(4), QStringLiteral("2"));
    EXPECT_EQ(window->pageSizeLabel()->text(), QStringLiteral("27.94cm x 21.59cm"));
    EXPECT_EQ(window->logic().currentPage(), 1);
    EXPECT_EQ(window->logic().zoom(), 1.0);
    EXPECT_EQ(window->zoomBox()->currentText(), QStringLiteral("100"));
    EXPECT_TRUE(window->pageBox()->text().startsWith(QStringLiteral("1 / ")));
    const PreviewPageState& seen = stub.plan().seen.last();
    EXPECT_EQ(seen.PageWidth, 15840);
    EXPECT_EQ(seen.PageHeight, 12240);
    EXPECT_EQ(seen.prOrientation, 2);

    pressPrintOptions();
    EXPECT_TRUE(panel()->orientation(1)->isChecked());
    // Landscape Letter leaves (15840 - 680) / 56.7 = 267.4 mm at the right.
    EXPECT_EQ(boxes()[3], QStringLiteral("267"));
    panel()->cancelButton()->click();

    CommonDialogs::PrintChoice all;
    all.flags = 4;
    all.fromPage = 1;
    all.toPage = 6;
    fakes.dialogs->printers.push_back(all);
    window->findChild<QToolButton*>(QStringLiteral("cmdPrint"))->click();
    const pdfOracle::Document d = pdfOracle::read(pdf);
    ASSERT_EQ(d.pages(), 6);
    EXPECT_NEAR(d.pageSizes[0].width(), 792, 0.5);
    EXPECT_NEAR(d.pageSizes[0].height(), 612, 0.5);
}

// The fixed-layout preview has no Print Options button.
TEST_F(PageSetupPanelTest, FixedPreviewHasNoPanel)
{
    auto fixed = open(PreviewMode::Fixed);
    EXPECT_EQ(fixed->printOptionsButton(), nullptr);
    EXPECT_EQ(fixed->findChild<QToolButton*>(QStringLiteral("cmdPrintOptions")), nullptr);
}
