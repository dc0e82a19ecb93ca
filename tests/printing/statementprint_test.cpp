/*
 * Checks a customer statement printed through its preview window. It checks that texts land in the
 * PDF where the layout put them, that saved option defaults reach the title, and that head fields
 * agree between print and HTML page. It also checks that dates follow the locale and that the page
 * matches a golden raster. SetUp inserts the first fixture party and sends printing to one PDF
 * file, so each test reads that file after calling printStatement, and TearDown closes leftover
 * previews.
 */
#include "app/db/windowsession.h"
#include "app/core/appstate.h"
#include "programwiring.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/services/ui/currentprinter.h"
#include "fakes.h"
#include "goldenpage.h"
#include "headwalk.h"
#include "keptcopy.h"
#include "mail/statementtohtml.h"
#include "pdforacle.h"
#include "pdfplaces.h"
#include "previewtestsupport.h"
#include "printing/ui/frmprintoptions.h"
#include "printing/layouts/sqlstatementdatasource.h"
#include "printing/layouts/statementmodel.h"
#include "printing/printdocument.h"
#include "printing/ui/previewwindow.h"
#include "printing/textmeasurer.h"
#include "printtesttools.h"
#include "statementfixture.h"
#include "testenv.h"
#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class StatementPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed insert is fatal here, so the test body does not run against a database without
        // the statement's rows.
        ASSERT_NO_FATAL_FAILURE(StatementFixture::insert(data.db(), StatementFixture::parties()[0]));
        // Every print in a test writes to this one path, so a later print overwrites the PDF an
        // earlier one left.
        pdf = data.dataFile(QStringLiteral("statement.pdf"));
        printTest::usePdfPrinter(pdf);
    }
    void TearDown() override { closePreviewWindows(); }

    // The statement of the fixture's customer through the lists' statement
    // form, printed from its preview; the preview stays for inspection.
    PreviewWindow* printStatement()
    {
        // The lookup below takes the last visible PreviewWindow among all top-level widgets, so
        // previews left from an earlier call are closed first or one of them could be picked.
        closePreviewWindows();
        Printing::printStatements(windowSession(), appState().iniPath(), QStringLiteral("Customer"), {StatementFixture::partyKey}, StatementFixture::from,
                                  StatementFixture::to);
        PreviewWindow* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(w); p && p->isVisible())
                window = p;
        // Null when printStatements showed no visible preview; every caller asserts on the result.
        if (!window)
            return nullptr;
        // The answer the fake print dialog gives: pages 1 to 1 and a single copy, matching the
        // one-page statement the tests expect.
        CommonDialogs::PrintChoice all;
        all.flags = 4;
        all.fromPage = 1;
        all.toPage = 1;
        all.copies = 1;
        // Queued before the click, so the fake dialog already holds an answer when the print
        // button asks for one.
        fakes.dialogs->printers.push_back(all);
        window->findChild<QToolButton*>(QStringLiteral("cmdPrint"))->click();
        return window;
    }

    // OK on the statement options dialog of a kind, as its user would.
    void okOnOptions(const QString& kind)
    {
        // The registry builds the Statement options dialog for the given kind, with no parent
        // window.
        std::unique_ptr<QDialog> dialog =
            WindowRegistry::create(OpenPrintOptions{OpenPrintOptions::Family::Statement, kind, QString()}, nullptr);
        ASSERT_TRUE(dialog);
        // Queued before run: when the modal runner shows the dialog, this handler clicks cmdOk and
        // returns the dialog's result, as a user pressing OK would.
        fakes.modal->handlers.push_back([](QDialog& d) {
            qobject_cast<frmPrintOptions*>(&d)->button(QStringLiteral("cmdOk"))->click();
            return d.result();
        });
        modalRunner().run(*dialog);
    }

    Fakes fakes;
    PreviewDatabase data;
    QString pdf;
    // Members are initialised in declaration order, so the wiring is built last, after the fakes
    // and the database exist.
    ProgramWiring wiring{windowSession()};
};


}

TEST_F(StatementPrintTest, EveryTextIsPrintedWhereTheLayoutPutIt)
{
    REQUIRE_TOOL("pdftotext");
    PreviewWindow* window = printStatement();
    ASSERT_TRUE(window);
    const pdfOracle::Document doc = pdfOracle::read(pdf);
    ASSERT_EQ(doc.pages(), 1);
    // Each text of the preview's display list is looked up in the PDF's words, with 40 passed as
    // the allowed tolerance.
    expectTextsAtTheirPlaces(window->logic().engine()->list(), doc, 40);
    const QString text = doc.textOf(1);
    for (const char* figure : {"50.00", "430.00", "200.00", "120.00", "80.00", "300.00", "500.00", "380.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(figure))) << figure;
}

// The options dialog's own defaults reach the printed title: 12 points, not bold.
TEST_F(StatementPrintTest, OkOnAFreshOptionsDialogPrintsTheTitleAtTwelvePointsRegular)
{
    REQUIRE_TOOL("pdftotext");
    // Re-reads the PDF on each call, so it measures whichever print ran last; -1 when page 1 has
    // no "Statement" word, which then fails the comparison.
    const auto titleWidth = [&] {
        const pdfOracle::Document doc = pdfOracle::read(pdf);
        const pdfOracle::Word* title = doc.find(1, QStringLiteral("Statement"));
        return title ? title->xMax - title->xMin : -1.0;
    };
    ASSERT_TRUE(printStatement());
    const double before = titleWidth();
    // Before any options are saved, the title prints at Arial 14 bold; the measured width divided
    // by 20 must equal the PDF word's width within 0.5.
    EXPECT_NEAR(before, TextMeasurer().width(TextMeasurer::font("Arial", 14, true), "Statement") / 20, 0.5);

    // OK on a fresh dialog saves its defaults, and the second print must pick them up.
    ASSERT_NO_FATAL_FAILURE(okOnOptions(QStringLiteral("Customer")));
    PreviewWindow* window = printStatement();
    ASSERT_TRUE(window);
    EXPECT_NEAR(titleWidth(), TextMeasurer().width(TextMeasurer::font("Arial", 12, false), "Statement") / 20, 0.5);
    // The display list is checked as well as the PDF: every "Statement" item must have size 12 and
    // not be bold.
    for (const TextItem& item : window->logic().engine()->list().texts())
        if (item.Text == QLatin1String("Statement")) {
            EXPECT_EQ(item.FontSize, 12);
            EXPECT_FALSE(item.Bold);
        }
}

// Both outputs place the model's head fields and the rows of its own
// company's block, whatever fields the model gives.
TEST_F(StatementPrintTest, EveryHeadFieldOfTheModelShowsInPrintAndOnThePage)
{
    REQUIRE_TOOL("pdftotext");
    const QString kind = QStringLiteral("Customer");
    // Filling the company's extra address lines gives its block more lines to compare between
    // print and page.
    ASSERT_TRUE(data.db().exec(QStringLiteral("update Company set BillingAddress2 = 'Leeds', "
                                              "BillingAddress3 = 'Hants', BillingAddress4 = 'England'")));
    // Both models read the same head and party, so the Layout and Html models differ only in the
    // settings each reader takes from the ini file.
    const auto model = [&](LayoutReader reader) {
        SqlStatementDataSource source(data.db());
        StatementModel model(LayoutSettings::read(appState().iniPath(), kind, reader), windowSession().formats());
        EXPECT_TRUE(model.readHead(source, {StatementFixture::partyKey, StatementFixture::from, StatementFixture::to}));
        const std::optional<QSqlRecord> party = HtmlBlocks::headerRecord(data.db(), kind, StatementFixture::partyKey);
        EXPECT_TRUE(party && !party->isEmpty());
        model.setParty(party.value_or(QSqlRecord()));
        return model;
    };
    PreviewWindow* window = printStatement();
    ASSERT_TRUE(window);
    const pdfOracle::Document doc = pdfOracle::read(pdf);
    // The HTML page of the same party and period, compared below with the printed statement.
    const std::optional<QString> page = StatementToHtml(data.db(), windowSession().formats(), appState().iniPath(), kind)
                                            .page({StatementFixture::partyKey}, StatementFixture::from,
                                                  StatementFixture::to);
    ASSERT_TRUE(page && !page->isEmpty());
    const StatementModel printed = model(LayoutReader::Layout);
    const StatementModel written = model(LayoutReader::Html);
    EXPECT_EQ(printed.headRows().size(), 7u);
    EXPECT_EQ(printed.companyRows().size(), 3u);
    const DisplayList& list = window->logic().engine()->list();
    // Each head row must show in the display list, in the PDF text of page 1 and in the HTML page.
    expectHeadInPrintAndOnPage(printed.headRows(), written.headRows(), list, doc.textOf(1), *page);
    expectHeadInPrintAndOnPage(printed.companyRows(), written.companyRows(), list, doc.textOf(1), *page);
}

// The period and the rows' dates of a printed statement and of its HTML
// page are written in the clerk's locale's short form: 1 February reads
// day-first, month-first or year-first as the locale writes it; under C as
// MM/dd/yy, the printed texts and the page byte for byte as they always were.
TEST_F(StatementPrintTest, PrintedAndExportedDatesFollowTheLocalesShortForm)
{
    REQUIRE_TOOL("pdftotext");
    const struct {
        const char* locale;
        QStringList dates; // the period's 1 February and 31 March, P2's 15 February
    } cases[] = {
        {"C", {"02/01/24", "03/31/24", "02/15/24"}},
        {"en_US", {"2/1/24", "3/31/24", "2/15/24"}},
        {"en_GB", {"01/02/2024", "31/03/2024", "15/02/2024"}},
        {"fr_FR", {"01/02/2024", "31/03/2024", "15/02/2024"}},
        {"de_DE", {"01.02.24", "31.03.24", "15.02.24"}},
        {"ja_JP", {"2024/02/01", "2024/03/31", "2024/02/15"}},
    };
    const QString kind = QStringLiteral("Customer");
    // The %1 is filled with txt or htm; the kept copies are compared only in the C case.
    const QString kept = QStringLiteral(ZORVEL_SOURCE_DIR "/tests/printing/golden/dates-c-statement.%1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The locale holds for this iteration only, and the statement is printed and exported
        // again under it.
        LocaleScope locale(c.locale);
        PreviewWindow* window = printStatement();
        ASSERT_TRUE(window);
        const QString printed = pdfOracle::read(pdf).textOf(1);
        const std::optional<QString> page =
            StatementToHtml(data.db(), windowSession().formats(), appState().iniPath(), kind)
                .page({StatementFixture::partyKey}, StatementFixture::from, StatementFixture::to);
        ASSERT_TRUE(page && !page->isEmpty());
        for (const QString& date : c.dates) {
            EXPECT_TRUE(printed.contains(date)) << date.toStdString() << " not in: " << printed.toStdString();
            EXPECT_TRUE(page->contains(date)) << date.toStdString();
        }
        // Outside C, the C form of 1 February must not show, in print or on the page; for example,
        // en_US writes 2/1/24, which does not contain 02/01/24.
        if (std::string(c.locale) != "C") {
            EXPECT_FALSE(printed.contains(QLatin1String("02/01/24"))) << printed.toStdString();
            EXPECT_FALSE(page->contains(QLatin1String("02/01/24")));
        } else {
            // Under C, the display-list texts and the page's UTF-8 bytes must equal the kept
            // copies.
            EXPECT_TRUE(matchesKeptCopy(printTest::textsOf(window->logic().engine()->list()), kept.arg("txt")));
            EXPECT_TRUE(matchesKeptCopy(page->toUtf8(), kept.arg("htm")));
        }
    }
}

TEST_F(StatementPrintTest, PrintedStatementMatchesItsGoldenPage)
{
    REQUIRE_TOOL("pdftoppm");
    ASSERT_TRUE(printStatement());
    ASSERT_EQ(pdfOracle::pageCount(pdf), 1);
    // Page 1 is rasterised with 50 as the resolution argument and compared with the golden image
    // named statement-page.
    EXPECT_TRUE(matchesGolden(pdfOracle::raster(pdf, 1, 50), QStringLiteral("statement-page")));
}
