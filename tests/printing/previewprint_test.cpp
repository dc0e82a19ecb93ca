/*
 * Drives the preview window's Print button against a stub page producer and a printer that writes
 * to a PDF file, then reads that PDF back to check what reached the paper. The fixture inserts
 * five invoice headers, points the current printer at a file in the temporary data folder and
 * installs the stub for fixed invoices, so each key prints one page carrying its stub word. Each
 * test queues a scripted answer on the fake dialogs before clicking Print, and the fake records
 * the request it was shown. Tests can therefore check both what the dialog was offered and what
 * was printed. Tests that read text or pixels first require the named external tool through
 * REQUIRE_TOOL.
 */
#include "app/services/ui/currentprinter.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "fakes.h"
#include "goldenpage.h"
#include "pdforacle.h"
#include "previewtestsupport.h"
#include "printing/printtarget.h"
#include "printing/previewprinter.h"
#include "printing/ui/previewwindow.h"
#include "printtesttools.h"
#include "testenv.h"
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Bit values for PrintChoice::flags. The window offers kNoSelection alone, and an answer that ORs
// in kPageNums carries a page range to print.
constexpr int kPageNums = 2;
constexpr int kNoSelection = 4;

// Builds one scripted dialog answer. A copies value of 0 models a dialog that reports no copy
// count.
CommonDialogs::PrintChoice choice(int flags, int from, int to, int copies = 1)
{
    CommonDialogs::PrintChoice c;
    c.flags = flags;
    c.fromPage = from;
    c.toPage = to;
    c.copies = copies;
    return c;
}

class PreviewPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int k = 1; k <= 5; ++k)
            insertInvoice(data.db(), k, QStringLiteral("10%1").arg(k));
        // The output lives in the fixture's temporary folder, so each test starts with no file
        // until something is printed.
        pdf = data.dataFile(QStringLiteral("printed.pdf"));
        // From here on, the current printer writes to this PDF instead of a device.
        printTest::usePdfPrinter(pdf);
    }

    // Opens a preview of invoices on the given keys that prints through PrintTarget::program(),
    // the target the Print button uses.
    std::unique_ptr<PreviewWindow> open(QList<qint32> keys, PreviewMode mode = PreviewMode::Fixed)
    {
        PreviewBatch b;
        b.iniPath = appState().iniPath();
        b.kind = QStringLiteral("Invoice");
        b.keys = std::move(keys);
        b.mode = mode;
        return std::make_unique<PreviewWindow>(std::make_unique<PreviewLogic>(b, windowSession(), PrintTarget::program()));
    }

    // Clicks the toolbar button by its object name, the same path a user takes. If the button were
    // renamed, findChild would return null.
    static void print(PreviewWindow& w) { w.findChild<QToolButton*>(QStringLiteral("cmdPrint"))->click(); }

    // The stub's words of every printed page, one list per page.
    QList<QStringList> printedWords() const
    {
        QList<QStringList> out;
        // Each page's text is split on spaces, and empty pieces are dropped, so one stub word per
        // page gives a one-element list.
        const pdfOracle::Document d = pdfOracle::read(pdf);
        for (int p = 1; p <= d.pages(); ++p)
            out.append(d.textOf(p).split(QLatin1Char(' '), Qt::SkipEmptyParts));
        return out;
    }

    Fakes fakes;
    PreviewDatabase data;
    // The stub is installed for the fixture's lifetime. Because it is declared after data, the
    // database exists before it is installed, and the stub is removed before the database goes.
    StubProducerScope stub{PreviewMode::Fixed, QStringLiteral("Invoice")};
    QString pdf;
};
}

// The dialog starts on all pages of the batch; the range it returns is
// sorted and cut at the last page; copies are the printer's, pages go once.
TEST_F(PreviewPrintTest, RangeAndCopiesOfTheDialog)
{
    REQUIRE_TOOL("pdftotext");
    struct Case {
        const char* name;
        CommonDialogs::PrintChoice answer;
        QList<int> pages; // keys printed, one per page
        int copies;
    };
    // "4 to 2" shows a reversed range is sorted to 2..4. "3 to 9" is cut at the fifth and last
    // page. With 0 copies reported, the printer keeps 1.
    const QList<Case> cases = {
        {"all, three copies", choice(kNoSelection, 1, 5, 3), {1, 2, 3, 4, 5}, 3},
        {"range 4 to 2", choice(kNoSelection | kPageNums, 4, 2), {2, 3, 4}, 1},
        {"range 3 to 9", choice(kNoSelection | kPageNums, 3, 9), {3, 4, 5}, 1},
        {"no copies reported", choice(kNoSelection, 1, 5, 0), {1, 2, 3, 4, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's output, so a case that prints nothing cannot pass on stale
        // pages.
        QFile::remove(pdf);
        // Clearing the requests lets each case assert that exactly one dialog was shown.
        fakes.dialogs->printRequests.clear();
        fakes.dialogs->printers.push_back(c.answer);
        auto w = open({1, 2, 3, 4, 5});
        print(*w);
        ASSERT_EQ(fakes.dialogs->printRequests.size(), 1);
        const auto& r = fakes.dialogs->printRequests[0];
        EXPECT_EQ(r.title, QStringLiteral("Print"));
        // Whatever the answer, the dialog is always offered all five pages and one copy.
        EXPECT_EQ(r.flags, kNoSelection);
        EXPECT_EQ(std::make_pair(r.fromPage, r.toPage), std::make_pair(1, 5));
        EXPECT_EQ(std::make_pair(r.minPage, r.maxPage), std::make_pair(1, 5));
        EXPECT_EQ(r.copies, 1);
        EXPECT_EQ(currentPrinter().copyCount(), c.copies);
        QList<QStringList> expected;
        // Each key fills one page here, so page 1 of every key holds the only word.
        for (int key : c.pages)
            expected.append(QStringList{stubWord(key, 1)});
        EXPECT_EQ(printedWords(), expected);
        EXPECT_EQ(pdfOracle::pageCount(pdf), c.pages.size());
    }
}

TEST_F(PreviewPrintTest, NothingIsPrintedWithoutPagesOrOnCancel)
{
    // The batch has no keys, so the scripted range 1..0 is empty. Both this dialog and the
    // cancelled one are still asked, yet neither writes a file or shows a message.
    fakes.dialogs->printers.push_back(choice(kNoSelection, 1, 0));
    auto none = open({});
    print(*none);
    // std::nullopt stands for a cancelled dialog.
    fakes.dialogs->printers.push_back(std::nullopt);
    auto cancelled = open({1});
    print(*cancelled);
    EXPECT_EQ(fakes.dialogs->printRequests.size(), 2);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(fakes.messages->shown.isEmpty());
}

// Printing draws at zoom 1 from the paper's corner and leaves the window's
// zoom and page as they were.
TEST_F(PreviewPrintTest, PrintingFromHalfSizeKeepsTheWindowAndPrintsFullSize)
{
    REQUIRE_TOOL("pdftotext");
    auto w = open({1, 2, 3});
    // Half zoom and page 2 are set before printing. refresh() lays the view out again, so
    // shownWidth is the half-size width.
    w->logic().typeZoom(QStringLiteral("50"));
    w->logic().navigate(PreviewLogic::Nav::Next);
    w->refresh();
    const int shownWidth = w->pageView()->width();
    fakes.dialogs->printers.push_back(choice(kNoSelection, 1, 3));
    print(*w);
    EXPECT_DOUBLE_EQ(w->logic().zoom(), 0.5);
    EXPECT_EQ(w->logic().currentPage(), 2);
    EXPECT_EQ(w->pageView()->width(), shownWidth);

    const pdfOracle::Document d = pdfOracle::read(pdf);
    ASSERT_EQ(d.pages(), 3);
    // Page 2 of the PDF must hold key 2's word.
    const pdfOracle::Word* word = d.find(2, stubWord(2, 1));
    ASSERT_NE(word, nullptr);
    // The stub puts the word 1440 twips from the left and top. At 20 twips per point that is 72
    // points, so the page was drawn at zoom 1 from the paper's corner, not at 0.5 and not offset
    // by the window's view.
    EXPECT_NEAR(word->xMin, 1440 / 20.0, 0.5);
    EXPECT_NEAR(word->yMin, 1440 / 20.0, 0.5);
}

// The fixed layouts print in portrait whatever the dialog chose; templates
// print in the printer's orientation.
TEST_F(PreviewPrintTest, FixedLayoutsPrintPortrait)
{
    REQUIRE_TOOL("pdfinfo");
    // A second stub is installed for template invoices, alongside the fixture's fixed one.
    StubProducerScope templates(PreviewMode::Template, QStringLiteral("Invoice"));
    // Creates an empty Invoice.dtm in the data folder. The temporary QFile closes it at once.
    QFile(data.dataFile(QStringLiteral("Invoice.dtm"))).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        PreviewMode mode;
        QSizeF page;
    };
    // In points, 612 × 792 is Letter portrait and 792 × 612 is Letter landscape.
    const QList<Case> cases = {{"fixed", PreviewMode::Fixed, {612, 792}},
                               {"template", PreviewMode::Template, {792, 612}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdf);
        auto w = open({1}, c.mode);
        // Turns the printer landscape while the dialog is shown, as a user's choice in it would.
        fakes.dialogs->onPrint = [] { currentPrinter().setPageOrientation(QPageLayout::Landscape); };
        fakes.dialogs->printers.push_back(choice(kNoSelection, 1, 1));
        print(*w);
        const pdfOracle::Document d = pdfOracle::read(pdf);
        ASSERT_EQ(d.pages(), 1);
        EXPECT_NEAR(d.pageSizes[0].width(), c.page.width(), 0.5);
        EXPECT_NEAR(d.pageSizes[0].height(), c.page.height(), 0.5);
    }
}

namespace {
// A PDF writer that refuses its second sheet.
class FailingWriter : public QPdfWriter {
public:
    using QPdfWriter::QPdfWriter;
    // The first call raises sheets to 1 and starts the page. The second raises it to 2 and returns
    // false, and short-circuiting skips QPdfWriter::newPage, so any job of two or more sheets
    // fails at its second.
    bool newPage() override { return ++sheets < 2 && QPdfWriter::newPage(); }
    int sheets = 0;
};
}

// A failure while pages are sent aborts the job and says so once.
TEST_F(PreviewPrintTest, AFailureWhileSendingAbortsWithOneMessage)
{
    auto w = open({1, 2, 3, 4});
    FailingWriter writer(data.dataFile(QStringLiteral("failing.pdf")));
    QString error;
    // Calls the page sender directly over pages 1 to 4. The second sheet is refused, so the call
    // must return false and fill in the error text.
    EXPECT_FALSE(PreviewPrinter::printPages(writer, w->logic().pages(), {1, 4}, true, &error));
    EXPECT_FALSE(error.isEmpty());

    // The output folder does not exist, so printing from the window fails. The check is that
    // exactly one message appears and that it opens with the abort text.
    currentPrinter().setOutputFileName(data.dataFile(QStringLiteral("no-such-folder/x.pdf")));
    fakes.dialogs->printers.push_back(choice(kNoSelection, 1, 4));
    print(*w);
    EXPECT_EQ(fakes.messages->shown.size(), 1);
    EXPECT_TRUE(fakes.messages->texts().value(0).startsWith(QStringLiteral("Printing was aborted")));
}

// A printed page looks like its golden image.
TEST_F(PreviewPrintTest, PrintedPageMatchesItsGoldenImage)
{
    REQUIRE_TOOL("pdftoppm");
    auto w = open({1, 2});
    // Only page 2 is printed, so the PDF has a single page to rasterize.
    fakes.dialogs->printers.push_back(choice(kNoSelection | kPageNums, 2, 2));
    print(*w);
    ASSERT_EQ(pdfOracle::pageCount(pdf), 1);
    EXPECT_TRUE(matchesGolden(pdfOracle::raster(pdf, 1, 50), QStringLiteral("printed-stub-page")));
}
