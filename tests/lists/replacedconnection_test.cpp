#include "../documents/templatepieces.h"
#include "app/core/appstate.h"
#include "app/core/mainpages.h"
#include "app/db/connection.h"
#include "app/db/windowsession.h"
#include "app/dbcommands/dbfilesteps.h"
#include "app/dbcommands/ui/dbcommandsteps.h"
#include "hostedlists.h"
#include "previewtestsupport.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "printing/ui/pagesetuppanel.h"
#include "printing/ui/previewwindow.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

// A preview beside the main window outlives the connection it was opened
// with: leaving the Company page, Connect, New Database, Backup and Restore
// close the session's connection and open another. The preview reads the
// session's connection at each use; a layout under way then stops with a
// message, and nothing is read through a connection that is gone.
namespace {

constexpr int CustomerTab = 6, InvoiceTab = 8;
// Enough records that the batch is still laid out in slices when the
// connection goes.
constexpr int kBatch = 60;

const QString kStopped = QStringLiteral("The database was closed while this preview was being prepared, so it shows "
                                        "only %1 of its %2 records.");
const QString kGone = QStringLiteral("The database this preview was prepared from is no longer open. Close the "
                                     "preview and print again from the list.");
const QString kLacks = QStringLiteral("This preview lacks records: the database was closed while it was being "
                                      "prepared. Close the preview and print again from the list.");

class ReplacedConnectionTest : public ProgramListTest {
protected:
    void SetUp() override
    {
        ProgramListTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addInvoices(kBatch);
        ASSERT_TRUE(shop().exec(
            QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "SELECT 'GC-' || i, 'Guest ' || i FROM n")
                .arg(kBatch)))
            << shopErrors();
        using namespace TemplatePieces;
        TemplateDocument invoice = bands(QStringLiteral("Invoice"), {2000, 300, 300, 600});
        invoice.addField(field(TemplateBand::Head, 0, QStringLiteral("aInvNomer")));
        TemplateDocument label = bands(QStringLiteral("CustomerLabel"), {0, 0, 0, 1440});
        label.addLabel(field(TemplateBand::Footer, 0, QStringLiteral("Guest label")));
        for (const TemplateDocument* d : {&invoice, &label}) {
            QString error;
            ASSERT_TRUE(d->save(appState().dataFile(d->kind + QStringLiteral(".dtm")), &error)) << qPrintable(error);
        }
    }
    // The ways the program replaces the session's connection.
    void leaveCompanyPage()
    {
        w->ChangeTab(MainPages::CompanyTab);
        w->ChangeTab(InvoiceTab);
    }
    // Connect, to another database of the same engine.
    void connectAnother()
    {
        DbParams other;
        if (isPg()) {
            other = PgTestServer::createDatabase(QStringLiteral("zother"));
        } else {
            other.engine = DbEngine::Sqlite;
            other.file = tempSqlitePath(m_dir, QStringLiteral("other.sqlite"));
        }
        {
            Database d;
            ASSERT_TRUE(d.open(other));
            ASSERT_TRUE(SchemaCatalogue::get().createSchema(d, [](Database& x) { return ViewDefinitions::createAll(x); }));
        }
        windowSession().ConnectionString = other;
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join('|').toStdString();
    }
    // Backup and Restore close it first; a connection that cannot be opened
    // again leaves none.
    static void closeByDatabaseCommand() { DbCommandSteps::closeShared(DbFileSteps::closedCaption()); }

    // Print Options, a top margin typed into its box, OK.
    static void printOptionsOk(PreviewWindow& preview, const QString& topMargin)
    {
        QTest::mouseClick(preview.printOptionsButton(), Qt::LeftButton);
        auto* panel = preview.findChild<PageSetupPanel*>(QStringLiteral("frmPrintOptions"));
        ASSERT_NE(panel, nullptr);
        QLineEdit* top = panel->box(QStringLiteral("txtTop"));
        top->setFocus();
        top->selectAll();
        QTest::keyClicks(top, topMargin);
        QTest::mouseClick(panel->okButton(), Qt::LeftButton);
    }
};

// Each window a list opens beside the main window, laid out in slices, its
// connection replaced by leaving the Company page (where the program died
// before): the layout stops with one message and the pages done stay; a
// template preview lays the batch out again on the new connection with
// Print Options -> OK, a fixed one refuses to print the part it has.
TEST_P(ReplacedConnectionTest, EveryPreviewBesideTheMainWindowStopsWithAMessage)
{
    const struct Window {
        const char* name;
        int tab;
        bool templated;
        std::function<void(ListPage*)> open;
    } windows[] = {
        {"Invoices, Print sel.", InvoiceTab, false, [](ListPage* page) { page->cmdBatchPrint_Click(); }},
        {"Invoices, Print sel. with a template", InvoiceTab, true,
         [](ListPage* page) {
             setting(QStringLiteral("Invoice"), QStringLiteral("optTemplate"), QStringLiteral("True"));
             page->cmdBatchPrint_Click();
         }},
        {"Customers, Statement", CustomerTab, false,
         [](ListPage* page) {
             runStatement(*page, qint32(page->logic().model()->key(0)), QStringLiteral("2025-01-01"),
                          QStringLiteral("2025-12-31"));
         }},
        {"Customers, Print Label", CustomerTab, true, [](ListPage* page) { page->cmdPrintLabel_Click(); }},
    };
    for (const Window& c : windows) {
        SCOPED_TRACE(c.name);
        ListPage* page = open(c.tab);
        ASSERT_NE(page, nullptr);
        markFirst(page, kBatch);
        said();
        c.open(page);
        PreviewWindow* preview = onlyPreview();
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(said(), QStringList());
        ASSERT_FALSE(preview->logic().layoutFinished());

        leaveCompanyPage();
        ASSERT_NE(hostedList(*w), nullptr) << said().join('|').toStdString();
        waitForLayout(*preview);
        const PreviewEngine* engine = preview->logic().engine();
        ASSERT_NE(engine, nullptr);
        EXPECT_TRUE(engine->connectionLost());
        const QStringList stopped = said();
        ASSERT_EQ(stopped.size(), 1) << stopped.join('|').toStdString();
        EXPECT_TRUE(stopped[0].startsWith(kStopped.section(QLatin1Char(','), 0, 0))) << stopped[0].toStdString();
        EXPECT_TRUE(stopped[0].endsWith(QStringLiteral("of its %1 records.").arg(kBatch))) << stopped[0].toStdString();
        EXPECT_GE(preview->logic().lastPage(), 1);
        EXPECT_TRUE(preview->isVisible());

        if (c.templated) {
            printOptionsOk(*preview, QStringLiteral("20"));
            waitForLayout(*preview);
            engine = preview->logic().engine();
            EXPECT_EQ(said(), QStringList());
            EXPECT_FALSE(engine->connectionLost());
            EXPECT_TRUE(engine->failedKeys().isEmpty());
            EXPECT_GE(preview->logic().lastPage(), kBatch);
            EXPECT_EQ(preview->logic().state().TopMargin, qRound(20 * 56.7));
        } else {
            fakeDialogs().printRequests.clear();
            QTest::mouseClick(preview->findChild<QToolButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
            EXPECT_EQ(said(), QStringList{kLacks});
            EXPECT_TRUE(fakeDialogs().printRequests.isEmpty());
        }
        closePreviewWindows();
    }
}

// No connection open (closed by a database command and not opened again) or
// one open on another database (Connect, New Database): Print Options -> OK,
// Export and E-mail say the preview's database is gone and keep the pages;
// nothing is read from the other database.
TEST_P(ReplacedConnectionTest, APreviewWhoseDatabaseIsGoneKeepsItsPagesAndSaysSo)
{
    setting(QStringLiteral("Invoice"), QStringLiteral("optTemplate"), QStringLiteral("True"));
    const struct Replacement {
        const char* name;
        std::function<void()> replace;
    } replacements[] = {
        {"no connection open", [] { closeByDatabaseCommand(); }},
        {"Connect to another database", [this] { connectAnother(); }},
    };
    for (const Replacement& r : replacements) {
        SCOPED_TRACE(r.name);
        ListPage* page = open(InvoiceTab);
        ASSERT_NE(page, nullptr);
        markFirst(page, kBatch);
        page->cmdBatchPrint_Click();
        PreviewWindow* preview = onlyPreview();
        ASSERT_NE(preview, nullptr);
        ASSERT_FALSE(preview->logic().layoutFinished());
        said();

        r.replace();
        if (HasFatalFailure())
            return;
        waitForLayout(*preview);
        const QStringList stopped = said();
        ASSERT_EQ(stopped.size(), 1) << stopped.join('|').toStdString();
        EXPECT_EQ(stopped[0], kStopped.arg(preview->logic().lastPage()).arg(kBatch));
        const PreviewEngine* before = preview->logic().engine();
        const int pages = preview->logic().lastPage();

        printOptionsOk(*preview, QStringLiteral("20"));
        EXPECT_EQ(said(), QStringList{kGone});
        EXPECT_EQ(preview->logic().engine(), before);
        EXPECT_EQ(preview->logic().lastPage(), pages);
        EXPECT_EQ(preview->pageBox()->text(), QStringLiteral("1 / %1").arg(pages));

        QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("cmdExport")), Qt::LeftButton);
        QTest::mouseClick(preview->findChild<QToolButton*>(QStringLiteral("cmdEmail")), Qt::LeftButton);
        EXPECT_EQ(said(), (QStringList{kGone, kGone}));
        EXPECT_TRUE(fakeDialogs().fileRequests.isEmpty());
        closePreviewWindows();

        // The shop again, as the main page opens it.
        windowSession().ConnectionString = m_params;
        w->ChangeTab(MainPages::MainTab);
        ASSERT_TRUE(windowSession().DbConnection && windowSession().DbConnection->params() == m_params);
        said();
    }
}

INSTANTIATE_ON_BOTH_ENGINES(ReplacedConnectionTest);

}
