#include "../app/damagedfile.h"
#include "../app/sqliteshell.h"
#include "app/db/commandwait.h"
#include "app/db/database.h"
#include "app/db/filechecknotices.h"
#include "app/db/schemacatalogue.h"
#include "app/db/session.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/partychooser.h"
#include "documents/receiving/receivereditor.h"
#include "documents/sales/saledocument.h"
#include "app/settings/settingskeys.h"
#include "app/core/appstate.h"
#include "editorconfigs.h"
#include "eventwaits.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "givencommand.h"
#include "rawsqlite.h"
#include "testenv.h"
#include <QDir>
#include <QEventLoop>
#include <QSqlError>
#include <QSqlQuery>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QTimer>
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/resource.h>
#include <functional>
#include <memory>
#include <thread>
#include <sqlite3.h>

// Another program on the same SQLite file dies in the middle of a large
// write while this program's check of the file has yet to give its verdict:
// the journal it leaves is rolled back and the file is checked as it stands.
// Only damage the check finds refuses the writes.
namespace {

class UnfinishedWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database maker;
        ASSERT_TRUE(SchemaCatalogue::get().createSqliteDatabase(maker, made, [](Database& db) {
            return db.exec(QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) VALUES ('C1', 'First Party')"))
                && db.exec(QStringLiteral("INSERT INTO Vendor (VendorNomer, CompanyName) VALUES ('V1', 'Supplier')"))
                && db.exec(QStringLiteral("INSERT INTO Product (ProductCode, InvDescription, SalesPrice, YourCost, TaxInv) "
                                          "VALUES ('P1', 'Widget', 12.5, 1.25, 1)"))
                // Sale order 12 with a payment of 40 applied to it.
                && db.exec(QStringLiteral("INSERT INTO SOrder (InvNomer, Customer) SELECT '12', CustomerKey FROM Customer"))
                && db.exec(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount) "
                                          "SELECT 'P7', 'Order', InvKey, '12', 40 FROM SOrder"))
                && db.exec(QStringLiteral("CREATE TABLE Bulk (n integer PRIMARY KEY, t text)"))
                && db.exec(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 20000) "
                                          "INSERT INTO Bulk (t) SELECT printf('row %d of the bulk', i) FROM c"));
        }));
        user.IsAdmin = true;
    }

    // A copy of the made file at `path`, opened on `db`: never opened by this
    // program before, so it is checked in full. `change` runs on the copy first.
    void openCopy(Database& db, const QString& path, const std::function<void()>& change = {})
    {
        ASSERT_TRUE(QFile::copy(made, path));
        if (change)
            change();
        DbParams p;
        p.file = path;
        ASSERT_TRUE(db.open(p));
    }

    // An invoice for C1 with one line of P1, typed in and not saved yet.
    std::unique_ptr<DocumentEditor> typedInvoice(Database& db)
    {
        auto e = std::make_unique<DocumentEditor>(TestConfigs::sale(QStringLiteral("Invoice")), db, user, services,
                                                  appState().iniPath());
        EditorRequest r;
        r.kind = e->config().kind;
        r.isNew = true;
        EXPECT_TRUE(e->load(r));
        e->party()->setNumberText(QStringLiteral("c1"));
        e->party()->typed();
        e->lines().setValue(0, e->lines().fieldIndex(QStringLiteral("ProductCode")), QStringLiteral("p1"));
        e->lineEditor().codeEdited(0);
        return e;
    }

    TempDataFolder data;
    const QString made = data.file(QStringLiteral("made.sqlite"));
    FakeDocumentServices services;
    Session user;
};

struct Moment {
    const char* what;
    // Between the other program's spill into the file and its death.
    bool checkWaitsForTheLock;
};
const Moment kMoments[] = {
    {"the check pending", false},
    {"the check waiting for the other program's lock", true},
};

// A write of every row of the bulk: far more than the other program's cache holds.
const QString kLargeWrite = QStringLiteral("UPDATE Bulk SET t = t || ', changed by the other program'");

TEST_F(UnfinishedWriteTest, TheJournalOfAKilledWriterIsRolledBackAndTheInvoiceSaves)
{
    int n = 0;
    for (const bool damaged : {false, true}) {
        for (const Moment& moment : kMoments) {
            SCOPED_TRACE(std::string(damaged ? "damaged, " : "sound, ") + moment.what);
            fakeMessages().shown.clear();
            const QString path = data.file(QStringLiteral("shop%1.sqlite").arg(++n));
            Database db;
            ASSERT_NO_FATAL_FAILURE(openCopy(db, path, [&] {
                if (damaged)
                    DamagedFile::damageTable(path, "Vendor");
            }));
            ASSERT_TRUE(db.checkedInFull());
            auto invoice = typedInvoice(db);
            QSignalSpy verdict(&FileCheckNotices::instance(), &FileCheckNotices::verdict);
            {
                SqliteShell::UnfinishedWrite other(path, kLargeWrite);
                ASSERT_TRUE(db.checkRunning());
                if (moment.checkWaitsForTheLock) {
                    // The event loop's turn starts the check; it opens the file and waits.
                    ASSERT_TRUE(drainEvents());
                    for (int tries = 0; openedHere(path) < 2 && tries < 10000; ++tries)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    ASSERT_EQ(openedHere(path), 2) << "the check never opened the file";
                    EXPECT_TRUE(db.checkRunning());
                }
                other.kill();
            }
            // Nothing of this program has touched the file since (a waiting check
            // may have rolled the journal back already).
            if (!moment.checkWaitsForTheLock) {
                ASSERT_TRUE(QFile::exists(path + QStringLiteral("-journal"))) << "no journal left behind";
            }
            // The check's verdict, as the event loop receives it.
            ASSERT_TRUE(drainEvents());
            ASSERT_TRUE(verdict.count() > 0 || verdict.wait(60000));
            EXPECT_FALSE(db.checkRunning());

            const DocumentEditor::SaveResult saved = invoice->save();
            const QString said = fakeMessages().texts().join(QLatin1Char('|'));
            ASSERT_TRUE(drainEvents());
            const QString statusLine = FileCheckNotices::instance().text();
            if (damaged) {
                EXPECT_EQ(saved, DocumentEditor::SaveResult::Failed);
                EXPECT_TRUE(said.contains(QStringLiteral("is damaged and nothing is written to it"))) << said.toStdString();
                EXPECT_FALSE(db.waitForCheck());
                EXPECT_TRUE(statusLine.contains(QStringLiteral("damaged"))) << statusLine.toStdString();
            } else {
                EXPECT_EQ(saved, DocumentEditor::SaveResult::Saved) << said.toStdString();
                EXPECT_TRUE(db.waitForCheck());
                EXPECT_TRUE(statusLine.isEmpty()) << statusLine.toStdString();
            }
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInt(), damaged ? 0 : 1);
            // Nothing of the other program's write is kept.
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Bulk WHERE t LIKE '%changed%'")).toInt(), 0);
            invoice.reset();
            db.close();
            EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
            if (!damaged) {
                EXPECT_EQ(SqliteShell::integrityCheck(path), QStringLiteral("ok"));
            }
        }
    }
}

// Another program holds the file past a busy timeout, readers shut out or a
// reader holding up the save's commit: the save says in plain words that
// another program is using the file and nothing was saved; the invoice
// stays as typed, and saves once that program has finished.
using HeldFileSave = UnfinishedWriteTest;

TEST_F(HeldFileSave, SaysSoInPlainWordsAndKeepsTheInvoiceAsTyped)
{
    REQUIRE_TOOL("sqlite3");
    const struct Hold {
        const char* what;
        const char* begin;
    } holds[] = {
        {"readers shut out", "BEGIN EXCLUSIVE"},
        {"a reader holding up the commit", "BEGIN; SELECT COUNT(*) FROM Bulk"},
    };
    int n = 0;
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.what);
        fakeMessages().shown.clear();
        const QString path = data.file(QStringLiteral("held%1.sqlite").arg(++n));
        Database db;
        ASSERT_NO_FATAL_FAILURE(openCopy(db, path));
        ASSERT_TRUE(db.waitForCheck());
        auto invoice = typedInvoice(db);
        const int codeColumn = invoice->lines().fieldIndex(QStringLiteral("ProductCode"));
        const QString number = invoice->number();
        const QString code = invoice->lines().value(0, codeColumn).toString();
        ASSERT_EQ(invoice->party()->name(), QStringLiteral("First Party"));
        {
            SqliteShell::Hold other(path, QString::fromLatin1(h.begin));
            EXPECT_NE(invoice->save(), DocumentEditor::SaveResult::Saved);
        }
        const QStringList said = fakeMessages().texts();
        ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("Another program is using the file '%1', so this was not done: "
                                                    "nothing was saved")
                                         .arg(path)))
            << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("works again once that program has finished (database is locked)")))
            << said[0].toStdString();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInt(), 0);
        EXPECT_TRUE(invoice->isNew());
        EXPECT_EQ(invoice->number(), number);
        EXPECT_EQ(invoice->party()->name(), QStringLiteral("First Party"));
        EXPECT_EQ(invoice->lines().value(0, codeColumn).toString(), code);

        fakeMessages().shown.clear();
        ASSERT_EQ(invoice->save(), DocumentEditor::SaveResult::Saved)
            << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail")).toInt(), 1);
    }
}

// Runs `fn` once, when the connection's open transaction first changes a
// row of `table` with an UPDATE: the moment between one write of a save and
// the next, where another program may take the file.
class AtFirstUpdate {
public:
    AtFirstUpdate(Database& db, const char* table, std::function<void()> fn)
        : m_table(table)
        , m_fn(std::move(fn))
    {
        m_raw = rawSqlite(db);
        sqlite3_update_hook(m_raw, &AtFirstUpdate::updated, this);
    }
    ~AtFirstUpdate() { sqlite3_update_hook(m_raw, nullptr, nullptr); }
    AtFirstUpdate(const AtFirstUpdate&) = delete;
    AtFirstUpdate& operator=(const AtFirstUpdate&) = delete;

    bool ran() const { return m_ran; }

private:
    static void updated(void* self, int op, const char*, const char* table, sqlite3_int64)
    {
        auto& me = *static_cast<AtFirstUpdate*>(self);
        if (op == SQLITE_UPDATE && !me.m_ran && qstricmp(table, me.m_table) == 0) {
            me.m_ran = true;
            me.m_fn();
        }
    }

    sqlite3* m_raw = nullptr;
    const char* m_table;
    std::function<void()> m_fn;
    bool m_ran = false;
};

// A save that is more than its document (a receiving list and its products'
// costs; an invoice from a sale order and the order's payment it takes):
// another program starts reading the file just as the save comes to its
// second part. Let go within the wait, the save stores all of it; kept past
// the wait, nothing at all, and the one box says so. The clerk's list or
// invoice stays as typed and saves whole once that program has finished.
TEST_F(HeldFileSave, AnotherProgramReadingBetweenTheStepsOfASaveLeavesAllOrNothing)
{
    REQUIRE_TOOL("sqlite3");
    Ini::CalcCost().write(appState().iniPath(), QStringLiteral("1"));
    // A document typed in, not saved; what the second part changes and how
    // the file tells it stored.
    struct Kind {
        const char* what;
        const char* secondTable;
        std::function<std::function<DocumentEditor::SaveResult()>(Database&)> typeIn;
        const char* documents;   // COUNT of the stored documents
        const char* secondDone;  // 1 when the second part is stored
    };
    std::unique_ptr<ReceiverEditor> list;
    std::unique_ptr<SaleDocument> invoice;
    const Kind kinds[] = {
        {"a receiving list and its costs", "Product",
         [&](Database& db) {
             list = std::make_unique<ReceiverEditor>(db, user, services, appState().iniPath());
             EditorRequest r;
             r.kind = QStringLiteral("Receiver");
             r.isNew = true;
             EXPECT_TRUE(list->load(r));
             EXPECT_TRUE(list->vendorTyped(QStringLiteral("V1")));
             RowSet& l = list->editor().lines();
             l.setValue(0, l.fieldIndex(QStringLiteral("ProductCode")), QStringLiteral("P1"));
             list->cellEdited(0, QStringLiteral("ProductCode"));
             l.setValue(0, l.fieldIndex(QStringLiteral("ReceivPrice")), 3.5);
             l.setValue(0, l.fieldIndex(QStringLiteral("ToDayReceiv")), 2);
             list->cellEdited(0, QStringLiteral("ToDayReceiv"));
             return [&] { return list->save(); };
         },
         "SELECT COUNT(*) FROM Receiver",
         "SELECT COUNT(*) FROM Product p JOIN ReceiverDetail d ON d.ProductKey = p.ProductKey "
         "WHERE p.YourCost = d.Costs AND d.Costs <> 1.25"},
        {"an invoice from a sale order and its payment", "PaymentDetail",
         [&](Database& db) {
             invoice = std::make_unique<SaleDocument>(QStringLiteral("Invoice"), db, user, services, appState().iniPath());
             EditorRequest r;
             r.kind = QStringLiteral("Invoice");
             r.isNew = true;
             EXPECT_TRUE(invoice->load(r));
             DocumentEditor& e = invoice->editor();
             e.party()->setNumberText(QStringLiteral("C1"));
             e.party()->typed();
             e.binder().setColumn(QStringLiteral("OrdKey"), db.scalar(QStringLiteral("SELECT InvKey FROM SOrder")));
             e.binder().setColumn(QStringLiteral("OrdNomer"), QStringLiteral("12"));
             e.lines().setValue(0, e.lines().fieldIndex(QStringLiteral("ProductCode")), QStringLiteral("P1"));
             invoice->cellEdited(0, QStringLiteral("ProductCode"));
             return [&] { return invoice->save(); };
         },
         "SELECT COUNT(*) FROM Invoice",
         "SELECT COUNT(*) FROM PaymentDetail p JOIN Invoice i ON p.InvKey = i.InvKey "
         "WHERE p.PaymentNomer = 'P7' AND p.Payment = 'Invoice'"},
    };
    const QString reading = QStringLiteral("SELECT COUNT(*) FROM Bulk");
    int n = 0;
    for (const Kind& kind : kinds) {
        for (const bool keptPastTheWait : {false, true}) {
            SCOPED_TRACE(std::string(kind.what) + (keptPastTheWait ? ", kept past the wait" : ", let go within it"));
            const QString path = data.file(QStringLiteral("between%1.sqlite").arg(++n));
            Database db;
            // The editor goes before its connection.
            const auto closed = qScopeGuard([&] {
                list.reset();
                invoice.reset();
            });
            ASSERT_NO_FATAL_FAILURE(openCopy(db, path));
            ASSERT_TRUE(db.waitForCheck());
            const auto save = kind.typeIn(db);
            auto count = [&](const char* sql) { return db.scalar(QString::fromLatin1(sql)).toInt(); };
            ASSERT_EQ(count(kind.documents), 0);
            ASSERT_EQ(count(kind.secondDone), 0);

            fakeMessages().shown.clear();
            // The payment question, asked at each save.
            fakeMessages().answers = {MsgResult::Yes, MsgResult::Yes};
            std::unique_ptr<SqliteShell::Hold> held;
            std::unique_ptr<SqliteShell::WriteLock> brief;
            DocumentEditor::SaveResult saved;
            {
                AtFirstUpdate between(db, kind.secondTable, [&] {
                    if (keptPastTheWait)
                        held = std::make_unique<SqliteShell::Hold>(path, QStringLiteral("BEGIN; ") + reading);
                    else
                        brief = std::make_unique<SqliteShell::WriteLock>(path, reading, 0.5, QStringLiteral("BEGIN"));
                });
                // The clerk's Save, a command of its own: its one wait is
                // not what an earlier command left.
                giveCommand([&] { saved = save(); });
                EXPECT_TRUE(between.ran());
            }
            held.reset();
            brief.reset();
            QStringList said = fakeMessages().texts();
            said.removeIf([](const QString& t) { return t.startsWith(QLatin1String("You have Payment #")); });
            if (!keptPastTheWait) {
                EXPECT_EQ(saved, DocumentEditor::SaveResult::Saved);
                EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(count(kind.documents), 1);
                EXPECT_EQ(count(kind.secondDone), 1);
                continue;
            }
            EXPECT_NE(saved, DocumentEditor::SaveResult::Saved);
            ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(said[0].contains(QStringLiteral("Another program is using the file '%1', so this was not done: "
                                                        "nothing was saved")
                                             .arg(path)))
                << said[0].toStdString();
            // What the box says is what the file holds.
            EXPECT_EQ(count(kind.documents), 0);
            EXPECT_EQ(count(kind.secondDone), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Product WHERE YourCost = 1.25"), 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM PaymentDetail WHERE Payment = 'Order'"), 1);

            fakeMessages().shown.clear();
            fakeMessages().answers = {MsgResult::Yes};
            ASSERT_EQ(save(), DocumentEditor::SaveResult::Saved)
                << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(count(kind.documents), 1);
            EXPECT_EQ(count(kind.secondDone), 1);
        }
    }
}


// Another program takes the file just after a save has committed, while the
// saved invoice is read back to be shown: the box says the invoice is stored,
// as the file holds it, never that nothing was saved.
TEST_F(HeldFileSave, ALockMetShowingTheSavedInvoiceAgainSaysItIsStored)
{
    REQUIRE_TOOL("sqlite3");
    const QString path = data.file(QStringLiteral("shown.sqlite"));
    Database db;
    ASSERT_NO_FATAL_FAILURE(openCopy(db, path));
    ASSERT_TRUE(db.waitForCheck());
    auto invoice = typedInvoice(db);
    fakeMessages().shown.clear();
    std::unique_ptr<SqliteShell::Hold> held;
    {
        // The number kept for the next document is the save's last write.
        AtFirstUpdate last(db, "LastNum", [&] {
            db.afterCommit([&] { held = std::make_unique<SqliteShell::Hold>(path, QStringLiteral("BEGIN EXCLUSIVE")); });
        });
        EXPECT_EQ(invoice->save(), DocumentEditor::SaveResult::Saved);
        EXPECT_TRUE(last.ran());
    }
    ASSERT_TRUE(held);
    held.reset();
    const QStringList said = fakeMessages().texts();
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("Another program is using the file '%1', so this was not done. What was "
                                                "saved just before it is stored: do not enter it again.")
                                     .arg(path)))
        << said[0].toStdString();
    EXPECT_FALSE(said[0].contains(QStringLiteral("nothing was saved"))) << said[0].toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail")).toInt(), 1);

    // The clerk's next save, a command of its own once the program has waited
    // for input, that another program keeps out says nothing was saved.
    QEventLoop idle;
    QTimer::singleShot(20, &idle, &QEventLoop::quit);
    idle.exec();
    fakeMessages().shown.clear();
    auto second = typedInvoice(db);
    {
        SqliteShell::Hold other(path, QStringLiteral("BEGIN EXCLUSIVE"));
        EXPECT_NE(second->save(), DocumentEditor::SaveResult::Saved);
    }
    ASSERT_EQ(fakeMessages().texts().size(), 1);
    EXPECT_TRUE(fakeMessages().texts()[0].contains(QStringLiteral("nothing was saved")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInt(), 1);
}


// Limits the size of every file this process writes for its scope: a write
// past it fails as a disk's fault would (the signal it raises is ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = SIG_DFL;
};

void pragma(Database& db, const QString& sql)
{
    db.withOwnStatement([&sql](QSqlQuery& q) { EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString(); });
}

// SQLite's own faults of the file under a save: the file deleted, or
// replaced by a copy, since it was opened; its disk full; a fault of its
// disk; the journal beside it that cannot be made. One box says in plain
// words what happened to the file, that nothing was saved, that the window
// keeps what was typed and what to do; never that the program may not write
// the file, never the driver's words. Nothing is stored, the invoice stays
// as typed, and where the fault is gone the same invoice saves once.
TEST_F(HeldFileSave, AFaultOfTheFileSaysWhatHappenedToItAndKeepsTheInvoiceAsTyped)
{
    const QString moved = QStringLiteral("was moved, renamed, replaced or deleted since this program opened it, so "
                                         "nothing was saved, and the window keeps what was typed. Open the file where "
                                         "it now is, and save there");
    const struct Fault {
        const char* what;
        QString said;   // after "The file '<path>' " or "The disk of the file '<path>' "
        std::function<void(Database&, const QString&)> make;
        std::function<void(Database&, const QString&)> mend;   // none: it stays
        bool underLimit;   // the save runs with no room for any file's growth
    } faults[] = {
        {"the file deleted", moved, [](Database&, const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, {}, false},
        {"the file replaced by a copy", moved,
         [](Database&, const QString& path) {
             ASSERT_TRUE(QFile::copy(path, path + QStringLiteral(".copy")));
             ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".copy")).constData(),
                                QFile::encodeName(path).constData()),
                       0);
         },
         {}, false},
        {"the disk full",
         QStringLiteral("is full, so nothing was saved, and the window keeps what was typed. Save works again once "
                        "there is room on that disk (database or disk is full)"),
         [](Database& db, const QString&) {
             pragma(db, QStringLiteral("PRAGMA max_page_count = ")
                            + db.scalar(QStringLiteral("PRAGMA page_count")).toString());
         },
         [](Database& db, const QString&) { pragma(db, QStringLiteral("PRAGMA max_page_count = 1073741823")); }, false},
        {"a fault of its disk",
         QStringLiteral("could not be written or read, as its disk or network reported a fault, so nothing was saved, "
                        "and the window keeps what was typed. Save works again once the disk answers"),
         [](Database&, const QString&) {}, [](Database&, const QString&) {}, true},
        {"a folder where its journal goes",
         QStringLiteral("could not be written or read, as its disk or network reported a fault, so nothing was saved, "
                        "and the window keeps what was typed. Save works again once the disk answers"),
         [](Database&, const QString& path) { ASSERT_TRUE(QDir().mkdir(path + QStringLiteral("-journal"))); },
         [](Database&, const QString& path) { ASSERT_TRUE(QDir().rmdir(path + QStringLiteral("-journal"))); }, false},
        {"a journal that cannot be made",
         QStringLiteral("could not be opened for this, or the journal SQLite keeps beside it could not be made, so "
                        "nothing was saved, and the window keeps what was typed. See that the file and its folder "
                        "are still there and may be written, then save again (unable to open database file)"),
         [](Database&, const QString& path) {
             // Its name leads into a folder that is not there.
             ASSERT_TRUE(QFile::link(QFileInfo(path).absolutePath() + QStringLiteral("/gone/journal"),
                                     path + QStringLiteral("-journal")));
         },
         [](Database&, const QString& path) { ASSERT_TRUE(QFile::remove(path + QStringLiteral("-journal"))); }, false},
    };
    int n = 0;
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        fakeMessages().shown.clear();
        const QString path = data.file(QStringLiteral("fault%1.sqlite").arg(++n));
        Database db;
        ASSERT_NO_FATAL_FAILURE(openCopy(db, path));
        ASSERT_TRUE(db.waitForCheck());
        auto invoice = typedInvoice(db);
        // A long comment: the save needs new pages of the file.
        const QString comment(30000, QLatin1Char('c'));
        ASSERT_TRUE(invoice->header().setValue(QStringLiteral("Comments"), comment));
        const int codeColumn = invoice->lines().fieldIndex(QStringLiteral("ProductCode"));
        const QString number = invoice->number();
        const QString code = invoice->lines().value(0, codeColumn).toString();
        ASSERT_NO_FATAL_FAILURE(f.make(db, path));
        {
            std::optional<FileSizeLimit> limit;
            if (f.underLimit)
                limit.emplace(0);
            EXPECT_NE(invoice->save(), DocumentEditor::SaveResult::Saved);
        }
        const QStringList said = fakeMessages().texts();
        ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
        const QString lead = f.said.startsWith(QLatin1String("is full")) ? QStringLiteral("The disk of the file '%1' ")
                                                                         : QStringLiteral("The file '%1' ");
        EXPECT_TRUE(said[0].contains(lead.arg(path) + f.said)) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains(QStringLiteral("read-only"))) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains(QStringLiteral("Unable to"))) << said[0].toStdString();
        EXPECT_TRUE(invoice->isNew());
        EXPECT_EQ(invoice->number(), number);
        EXPECT_EQ(invoice->party()->name(), QStringLiteral("First Party"));
        EXPECT_EQ(invoice->lines().value(0, codeColumn).toString(), code);
        EXPECT_EQ(invoice->header().value(QStringLiteral("Comments")).toString(), comment);
        // Nothing stored, by the connection or in the file where the path now leads.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInt(), 0);
        if (f.mend) {
            ASSERT_NO_FATAL_FAILURE(f.mend(db, path));
        }
        if (QFile::exists(path)) {
            Database look;
            DbParams p;
            p.file = path;
            ASSERT_TRUE(look.open(p));
            EXPECT_EQ(look.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInt(), 0);
        }
        if (!f.mend)
            continue;
        fakeMessages().shown.clear();
        ASSERT_EQ(invoice->save(), DocumentEditor::SaveResult::Saved)
            << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInt(), 1);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail")).toInt(), 1);
    }
}

}
