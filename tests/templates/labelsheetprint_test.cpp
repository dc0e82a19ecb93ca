/*
 * Prints label sheets end to end through the preview window into a Letter PDF, then checks pages,
 * page sizes, text and that every printed code scans. SetUp points the program's printer at a PDF
 * in a temporary folder. print() queues a modal handler that answers the preview by choosing all
 * pages and clicking its Print button, then opens the sheet's preview and reads the PDF back.
 * scan() crops each label of a page and runs zbarimg on each one.
 */
#include "fakes.h"
#include "labelscan.h"
#include "labelwizard.h"
#include "pdforacle.h"
#include "printtesttools.h"
#include "app/services/ui/currentprinter.h"
#include "printing/printdocument.h"
#include "printing/ui/previewwindow.h"
#include "templates/labels/labelsheet.h"
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// The program's printer writing Letter PDF; every sheet printed through the
// preview's Print, all pages.
class LabelPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These tests need both outside tools.
        REQUIRE_TOOL(QStringLiteral("pdfinfo"));
        REQUIRE_TOOL(QStringLiteral("zbarimg"));
        pdf = dir.filePath(QStringLiteral("labels.pdf"));
        printTest::usePdfPrinter(pdf);
    }

    pdfOracle::Document print(LabelBCLogic& logic)
    {
        // The handler runs when the preview opens modally. It queues the printer choice before
        // clicking Print, so the faked print dialog has an answer ready.
        fakeModal().handlers.push_back([](QDialog& d) {
            auto* w = qobject_cast<PreviewWindow*>(&d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return 0;
            CommonDialogs::PrintChoice all;
            all.flags = 4;
            fakeDialogs().printers.push_back(all);
            w->findChild<QToolButton*>(QStringLiteral("cmdPrint"))->click();
            return 0;
        });
        Printing::previewLabelSheet(logic.sheet());
        return pdfOracle::read(pdf);
    }

    QStringList scan(const LabelSheet& sheet, int page) { return scanLabels(sheet, pdf, page, dir.path()); }

    QTemporaryDir dir;
    QString pdf;
};
}

TEST_F(LabelPdfTest, EveryLabelOfAPrintedSheetScans)
{
    LabelBCLogic logic = wizard();
    logic.form().twoColumns = true;
    logic.form().quantity = QStringLiteral("12");
    const pdfOracle::Document doc = print(logic);
    ASSERT_EQ(doc.pages(), 2);
    // 612 × 792 points is Letter, 12240 × 15840 twips divided by 20.
    EXPECT_EQ(doc.pageSizes[0], QSizeF(612, 792));
    EXPECT_EQ(doc.textOf(1).count(QStringLiteral("Blue widget")), 10);
    EXPECT_EQ(doc.textOf(1).count(QStringLiteral("4.80")), 10);
    EXPECT_EQ(doc.textOf(2).count(QStringLiteral("4.80")), 2);
    const auto sheet = logic.sheet();
    // Ten labels on page 1 and two on page 2, each scanned on its own, all give the same string.
    EXPECT_EQ(scan(*sheet, 1), QStringList(10, QStringLiteral("A-1004")));
    EXPECT_EQ(scan(*sheet, 2), QStringList(2, QStringLiteral("A-1004")));
}

TEST_F(LabelPdfTest, EanAndCode128SheetsScan)
{
    // EAN 13 (its check digit added) and CODE 128.
    for (int option : {0, 7}) {
        SCOPED_TRACE(option);
        LabelBCLogic logic = wizard(QStringLiteral("012345678913"));
        logic.form().option = option;
        logic.form().quantity = QStringLiteral("4");
        logic.UpdateLabelLayout();
        const QString human = logic.values().pbDataCodeN;
        // EAN 13 adds its check digit to the 12 typed digits, making 13; CODE 128 shows the 12 as
        // typed.
        EXPECT_EQ(human.size(), option == 0 ? 13 : 12);
        ASSERT_EQ(print(logic).pages(), 1);
        EXPECT_EQ(scan(*logic.sheet(), 1), QStringList(4, human));
    }
}

// A sheet laid out on landscape paper prints on landscape paper.
TEST_F(LabelPdfTest, ALandscapeSheetPrintsLandscape)
{
    currentPrinter().setPageOrientation(QPageLayout::Landscape);
    // Built without the fixed sizes of wizard(), so the sheet takes its paper from the current
    // printer, which is now landscape.
    LabelBCLogic logic;
    logic.load(QStringLiteral("A-100"), QStringLiteral("Blue widget"), QStringLiteral("4.80"));
    logic.form().twoColumns = true;
    logic.form().quantity = QStringLiteral("10");
    EXPECT_EQ(logic.sheet()->pageSize(), QSizeF(15840, 12240));
    const pdfOracle::Document doc = print(logic);
    ASSERT_EQ(doc.pages(), 2); // (12240 - 1400) \ 2552 = 4 rows a page
    EXPECT_EQ(doc.pageSizes[0], QSizeF(792, 612));
    // Page 1 holds four rows of two, so eight codes scan.
    EXPECT_EQ(scan(*logic.sheet(), 1), QStringList(8, QStringLiteral("A-1004")));
}
