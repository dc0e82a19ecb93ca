#include "fakemainwindow.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/settings/inifile.h"
#include "app/security/loginsql.h"
#include "companytable.h"
#include "fakes.h"
#include "loglines.h"
#include "testenv.h"
#include "app/db/databaseschema.h"
#include "app/db/databaseupgrade.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "app/db/demodatabase.h"
#include "documents/cards/productcard.h"
#include "documents/sales/saledocument.h"
#include "fakedocumentservices.h"
#include "reports/reportquery.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"
#include "lists/listquery.h"
#include "lists/viewcolumns.h"
#include <QAtomicInt>
#include <QDate>
#include <QDebug>
#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("Zorvel Inventory System");

QString quoted(QString name)
{
    return '"' + name.replace('"', "\"\"") + '"';
}

// The sort indexes of the catalogue that keep empty values first, of one table or (none named) of all.
QList<IndexDef> sortIndexes(const QString& table = "Invoice")
{
    QList<IndexDef> out;
    for (const IndexDef& ix : SchemaCatalogue::get().indexes())
        if ((table.isEmpty() || ix.table == table) && ix.nullsFirst)
            out << ix;
    return out;
}

// Every index of one table (or of all) as the server holds it: lower-case
// name -> definition, with " INVALID" after one a build left unusable.
QMap<QString, QString> heldIndexes(Database& db, const QString& table = "Invoice")
{
    QMap<QString, QString> out;
    auto q = db.query("SELECT c.relname, pg_get_indexdef(c.oid), i.indisvalid FROM pg_index i "
                      "JOIN pg_class c ON c.oid = i.indexrelid WHERE c.relnamespace = current_schema()::regnamespace "
                      "AND (coalesce(?, '') = '' OR i.indrelid = to_regclass(?))",
                      {table, table});
    while (q && q->next())
        out.insert(q->value(0).toString(), q->value(1).toString() + (q->value(2).toBool() ? "" : " INVALID"));
    return out;
}

// How many indexes of the books are unusable (a cut left them, or a build or
// concurrent drop is under way); -1 when the server did not answer.
int unusableIndexes(Database& db)
{
    const QVariant n = db.scalar("SELECT COUNT(*) FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                                 "WHERE c.relnamespace = current_schema()::regnamespace AND NOT i.indisvalid");
    return n.isValid() ? n.toInt() : -1;
}

// How many of the catalogue's sort indexes the books hold in its form, usable, under their own names.
int renewedSortIndexes(Database& db)
{
    const QMap<QString, QString> held = heldIndexes(db, QString());
    const QList<IndexDef> sorts = sortIndexes(QString());
    return int(std::count_if(sorts.cbegin(), sorts.cend(), [&](const IndexDef& ix) {
        const QString def = held.value(ix.name.toLower());
        return def.contains("NULLS FIRST") && !def.contains("INVALID");
    }));
}

// The invoice numbers as the invoice list shows them, by date.
QStringList invoicesByDate(Database& db)
{
    ListQuery query(*ListKind::find("Invoice"), db.engine());
    query.setSort(ViewColumns::indexOf(query.columns(), "Date"), false);
    ListModel list(db, query);
    QStringList out;
    if (!list.open(false) || !list.fetchAllKeys())
        return {"(the list failed)"};
    for (int r = 0; r < list.rowCount(); ++r)
        out << list.value(r, "InvNomer").toString();
    return out;
}

// Another client of those books running a round again and again, `pauseMs`
// apart, until it fails or is stopped (two minutes at most: never hangs the run).
class BusyClient {
public:
    BusyClient(const DbParams& books, const std::function<bool(Database&)>& round, int pauseMs = 0)
        : m_thread([this, books, round, pauseMs] {
            Database c;
            if (!c.open(books))
                return;
            QElapsedTimer running;
            running.start();
            while (!m_stop && running.elapsed() < 120000) {
                if (!round(c))
                    return;
                ++m_rounds;
                QThread::msleep(pauseMs);
            }
        })
    {
    }
    // Its statements back to back, each round in turn.
    BusyClient(const DbParams& books, const QStringList& statements)
        : BusyClient(books, [statements](Database& c) {
            return std::all_of(statements.cbegin(), statements.cend(), [&](const QString& sql) { return c.exec(sql); });
        })
    {
    }
    ~BusyClient() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int rounds() const { return m_rounds; }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_rounds = 0;
    std::thread m_thread;   // last: it starts once the others are made
};

// Another connection that counts the books' unusable indexes every 0.3 s
// until stopped, keeping the most it saw.
class UnusableIndexPoll {
public:
    explicit UnusableIndexPoll(const DbParams& books)
        : m_client(books,
                   [this](Database& c) {
                       const int n = unusableIndexes(c);
                       m_most = std::max(m_most.load(), n);
                       return n >= 0;
                   },
                   300)
    {
    }
    void stop() { m_client.stop(); }
    int most() const { return m_most; }
    int polls() const { return m_client.rounds(); }

private:
    std::atomic<int> m_most = 0;
    BusyClient m_client;   // last: it polls once the others are made
};

class ConnectServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_PG();
        smallTableBytes = DatabaseUpgrade::SmallTableBytes;
        MainWindowPort::setCurrent(&mainForm);
        ASSERT_TRUE(admin.open(PgTestServer::adminParams()));
    }
    void TearDown() override
    {
        DatabaseUpgrade::beforeIndexStatement = nullptr;
        DatabaseUpgrade::SmallTableBytes = smallTableBytes;
        windowSession().DbConnection.reset();
        MainWindowPort::setCurrent(nullptr);
    }
    // A database of that name holding the books' tables and a Company row.
    void makeCompanyDb(const QString& name, const QString& company, const QVariant& version = "1.7.5")
    {
        ASSERT_TRUE(admin.exec("CREATE DATABASE " + quoted(name)));
        DbParams p = PgTestServer::adminParams();
        p.database = name;
        Database d;
        ASSERT_TRUE(d.open(p));
        ASSERT_TRUE(SchemaCatalogue::get().createSchema(d));
        ASSERT_TRUE(CompanyTable::insert(d, {{"CompanyName", company}, {"TaxHead", version}}));
    }
    QString unique(const QString& prefix)
    {
        static QAtomicInt counter;
        return QStringLiteral("%1_%2_%3").arg(prefix).arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    }
    // What a desk's login may do, granted by the administrator on everything there is.
    struct DeskRights {
        const char* schema;
        const char* tables;   // tables and views
        const char* sequences;
    };
    static constexpr DeskRights kEveryRight{"ALL", "ALL", "ALL"};
    static constexpr DeskRights kReadAndWrite{"USAGE", "SELECT, INSERT, UPDATE, DELETE", "USAGE, SELECT"};
    // A login role with those rights in that database, owning none of it.
    void makeRole(const QString& role, const QString& password, const QString& database,
                  const DeskRights& rights = kEveryRight)
    {
        ASSERT_TRUE(admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(quoted(role), password)));
        DbParams p = PgTestServer::adminParams();
        p.database = database;
        Database d;
        ASSERT_TRUE(d.open(p));
        ASSERT_TRUE(d.exec(QStringLiteral("GRANT %1 ON SCHEMA public TO ").arg(rights.schema) + quoted(role)));
        ASSERT_TRUE(d.exec(QStringLiteral("GRANT %1 ON ALL TABLES IN SCHEMA public TO ").arg(rights.tables) + quoted(role)));
        ASSERT_TRUE(d.exec(QStringLiteral("GRANT %1 ON ALL SEQUENCES IN SCHEMA public TO ").arg(rights.sequences)
                           + quoted(role)));
    }
    // What the server login window's OK and the connect command do.
    bool connectAs(const QString& server, const QString& database, const QString& user, const QString& password)
    {
        LoginSql login;
        login.load(appState().iniPath());
        login.server = server;
        login.database = database;
        login.userId = user;
        EXPECT_TRUE(login.ok(appState().iniPath(), password));
        EXPECT_EQ(Connection::SetDatabaseType(windowSession(), appState().iniPath(), "2"), DatabaseTypeMark::Server);
        fakeMessages().shown.clear();
        return Connection::ConnectDatabase(windowSession());
    }
    QString socketServer() const
    {
        return qEnvironmentVariable("ZORVEL_PG_SOCKET") + ':' + qEnvironmentVariable("ZORVEL_PG_PORT");
    }
    // Current books: invoice 1 dated, invoice 2 without a date, and `more` others.
    void makeBooks(DbParams& books, int more = 0)
    {
        books = PgTestServer::createDatabase(QStringLiteral("zidx"));
        Database d;
        ASSERT_TRUE(d.open(books));
        ASSERT_TRUE(SchemaCatalogue::get().createSchema(d, [](Database& x) { return ViewDefinitions::createAll(x); }));
        ASSERT_TRUE(DatabaseSchema::UpgradeDatabase(d));
        ASSERT_TRUE(d.exec("INSERT INTO Invoice (InvNomer, Date) VALUES ('1', '2026-03-01'), ('2', NULL)"));
        ASSERT_TRUE(d.exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Date, Total, KeyCode, OrdNomer) "
                                          "SELECT 'G-' || i, DATE '2026-01-01' + i % 700, i, 'K' || i % 7, '' "
                                          "FROM generate_series(1, %1) AS i")
                               .arg(more)));
        ASSERT_TRUE(d.exec("ANALYZE Invoice"));
    }
    // Those books with the sort indexes of the invoices (or of every table) an earlier version made, empty values last.
    void makeBooksWithOldSortIndexes(DbParams& books, int more = 0, const QString& table = "Invoice")
    {
        ASSERT_NO_FATAL_FAILURE(makeBooks(books, more));
        Database d;
        ASSERT_TRUE(d.open(books));
        ASSERT_NO_FATAL_FAILURE(putBackOldSortIndexes(d, table));
    }
    // The sort indexes of one table (or of every table), or those of its
    // columns named, in that earlier form.
    static void putBackOldSortIndexes(Database& d, const QString& table, const QStringList& columns = {})
    {
        for (IndexDef earlier : sortIndexes(table)) {
            if (!columns.isEmpty() && !columns.contains(earlier.columns.first()))
                continue;
            earlier.nullsFirst = false;
            ASSERT_TRUE(d.exec("DROP INDEX " + earlier.name));
            ASSERT_TRUE(d.exec(SchemaCatalogue::get().createIndexSql(earlier, DbEngine::Postgres)));
        }
    }
    // The administrator ends the connect's backend (every one of the books'
    // but `spared`) before the index change's statement `at`, counting the
    // backends ended.
    void endBeforeIndexStatement(int at, const DbParams& books, const QVariant& spared, int& terminated)
    {
        DatabaseUpgrade::beforeIndexStatement = [this, reached = 0, at, books, spared, &terminated]() mutable {
            if (++reached != at)
                return;
            auto q = admin.query("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                                 "WHERE datname = ? AND pid <> ? AND backend_type = 'client backend'",
                                 {books.database, spared});
            while (q && q->next())
                terminated += q->value(0).toBool() ? 1 : 0;
        };
    }
    // Books whose invoices' sort indexes are of the older form, the owner's
    // own connection to them, and how many statements a connect runs to
    // change them, counted by one that changes them.
    void countIndexChangeStatements(DbParams& books, Database& owner, int& statements)
    {
        ASSERT_NO_FATAL_FAILURE(makeBooksWithOldSortIndexes(books));
        ASSERT_TRUE(owner.open(books));
        statements = 0;
        DatabaseUpgrade::beforeIndexStatement = [&statements] { ++statements; };
        const bool connected = connectAs(socketServer(), books.database, "postgres", "pw");
        DatabaseUpgrade::beforeIndexStatement = nullptr;
        ASSERT_TRUE(connected) << fakeMessages().texts().join("|").toStdString();
        ASSERT_NO_FATAL_FAILURE(expectIndexesChanged(owner));
        ASSERT_GT(statements, 10);
    }
    // Another desk's transaction on those books that has run one statement
    // and stays open (at most `seconds`: never hangs the run).
    void holdOpen(Database& desk, const DbParams& books, const QString& statement, int seconds = 12)
    {
        ASSERT_TRUE(desk.open(books));
        ASSERT_TRUE(desk.exec(QStringLiteral("SET idle_in_transaction_session_timeout = '%1s'").arg(seconds)));
        ASSERT_TRUE(desk.begin());
        ASSERT_TRUE(desk.exec(statement));
    }
    // Those books, and a desk's login with every right on their tables and sequences, owning none.
    void makeBooksAndDesk(DbParams& books, QString& desk)
    {
        ASSERT_NO_FATAL_FAILURE(makeBooksWithOldSortIndexes(books));
        desk = unique("zdesk");
        ASSERT_NO_FATAL_FAILURE(makeRole(desk, "desk-pw", books.database));
    }
    // Those books and desk, stored by an earlier version (whose views it re-creates), opened as their owner.
    void makeEarlierBooksAndDesk(const QString& stored, DbParams& books, QString& desk, Database& owner)
    {
        ASSERT_NO_FATAL_FAILURE(makeBooksAndDesk(books, desk));
        ASSERT_TRUE(owner.open(books));
        ASSERT_TRUE(owner.exec("UPDATE Company SET TaxHead = ?", {stored}));
    }
    // The demonstration shop's books, made by a login of their own that is no
    // superuser and owns them; `books` opens them as that owner, who runs
    // `first` before making them.
    void makeShopBooks(DbParams& books, const QStringList& first = {})
    {
        books = PgTestServer::createDatabase(QStringLiteral("zshop"));
        books.user = unique("zowner");
        ASSERT_TRUE(admin.exec("CREATE ROLE " + quoted(books.user) + " LOGIN PASSWORD 'owner-pw'"));
        ASSERT_TRUE(admin.exec("ALTER DATABASE " + quoted(books.database) + " OWNER TO " + quoted(books.user)));
        Database d;
        ASSERT_TRUE(d.open(books));
        for (const QString& statement : first)
            ASSERT_TRUE(d.exec(statement)) << statement.toStdString();
        ASSERT_TRUE(SchemaCatalogue::get().createSchema(d, [](Database& x) {
            return ViewDefinitions::createAll(x) && DemoDatabase(QString()).fill(x, QDate(2026, 3, 2));
        }));
    }
    // The logins of a shop whose desks own nothing: the owner, then a desk
    // with every right on the tables and views and one that reads and writes them.
    struct Login {
        QString caption;
        QString role;
        QString password;
    };
    QList<Login> makeDesks(const DbParams& books)
    {
        QList<Login> logins{{"owner", books.user, "owner-pw"},
                            {"every right", unique("zall"), "desk-pw"},
                            {"reads and writes", unique("zrw"), "desk-pw"}};
        makeRole(logins[1].role, logins[1].password, books.database, kEveryRight);
        makeRole(logins[2].role, logins[2].password, books.database, kReadAndWrite);
        return logins;
    }
    // That login connects anew, with no box.
    void connectAs(const Login& login, const QString& database)
    {
        windowSession().DbConnection.reset();
        ASSERT_TRUE(connectAs(socketServer(), database, login.role, login.password))
            << fakeMessages().texts().join("|").toStdString();
        EXPECT_TRUE(fakeMessages().shown.isEmpty());
    }
    // The product card of that product as its window loads it; nothing when the load failed.
    std::unique_ptr<ProductCard> openProductCard(Database& db, qint32 key)
    {
        auto card = std::make_unique<ProductCard>(db, windowSession(), cardServices, appState().iniPath());
        EditorRequest r;
        r.kind = "Product";
        r.key = key;
        r.isNew = false;
        return card->load(r) ? std::move(card) : nullptr;
    }
    // Whether the shop's first invoice opens in its editor.
    bool opensAnInvoice(Database& db)
    {
        const qint32 key = db.scalar("SELECT min(InvKey) FROM Invoice").toInt();
        SaleDocument invoice("Invoice", db, windowSession(), cardServices, appState().iniPath());
        EditorRequest r{"Invoice"};
        r.key = key;
        r.isNew = false;
        return key > 0 && invoice.load(r);
    }
    // What a login reads of the shop through the program: every card and
    // document list, every report, each product card's stock figures and
    // picture, and the boxes all that showed.
    QString shopAsRead(Database& db)
    {
        fakeMessages().shown.clear();
        QStringList out;
        const auto failed = [&](const QString& what) {
            QStringList errors;
            for (const DbError& e : db.errors())
                errors << e.description.simplified();
            db.clearErrors();
            out << what + " failed: " + errors.join("; ");
        };
        for (const ListKind& kind : ListKind::cards() + ListKind::documents()) {
            ListQuery query(kind, db.engine());
            ListModel list(db, query);
            if (!list.open(false) || !list.fetchAllKeys()) {
                failed(kind.caption);
                continue;
            }
            for (int r = 0; r < list.rowCount(); ++r) {
                QStringList row;
                for (int c = 0; c < list.columnCount(); ++c)
                    row << list.value(r, c).toString();
                out << kind.caption + ": " + row.join(" | ");
            }
        }
        for (const ReportKind& kind : ReportKind::all()) {
            ReportRows rows;
            rows.load(kind);
            const std::optional<ReportQuery::Result> result = ReportQuery(rows, db).run(db);
            if (!result) {
                failed(kind.title);
                continue;
            }
            for (const ReportQuery::Group& group : result->groups)
                for (const QSqlRecord& record : group.rows) {
                    QStringList row;
                    for (int c = 0; c < record.count(); ++c)
                        row << record.value(c).toString();
                    out << kind.title + ": " + row.join(" | ");
                }
        }
        auto keys = db.query("SELECT ProductKey FROM Product ORDER BY ProductKey");
        QList<qint32> products;
        while (keys && keys->next())
            products << keys->value(0).toInt();
        for (qint32 key : products) {
            const auto card = openProductCard(db, key);
            if (!card) {
                failed(QStringLiteral("product card %1").arg(key));
                continue;
            }
            const ProductCard::Stock& s = card->stock();
            out << QStringLiteral("product card %1: on hand %2, allocated %3, on order %4, available %5, %6")
                       .arg(card->editor().header().value("ProductCode").toString(), s.onHand.text, s.allocated.text,
                            s.onOrder.text, s.available.text,
                            card->hasPicture() ? QStringLiteral("a picture") : QStringLiteral("no picture"));
        }
        out << "boxes: " + fakeMessages().texts().join(" / ");
        return out.join('\n');
    }
    // Whether every sort index of the invoices (or of every table) is in the
    // catalogue's form, usable, with nothing beside them.
    static bool indexesChanged(Database& db, const QString& table = "Invoice")
    {
        const QMap<QString, QString> held = heldIndexes(db, table);
        const QList<IndexDef> sorts = sortIndexes(table);
        return std::none_of(held.cbegin(), held.cend(), [](const QString& def) { return def.contains("INVALID"); })
            && std::none_of(held.keyBegin(), held.keyEnd(), [](const QString& name) { return name.contains("renewed"); })
            && std::all_of(sorts.cbegin(), sorts.cend(), [&](const IndexDef& ix) {
                   return held.value(ix.name.toLower()).contains("NULLS FIRST");
               });
    }
    // From now on, the most unusable indexes `db` sees before any statement
    // of a connect's index changes goes into mostUnusable.
    void watchUnusableIndexes(Database& db)
    {
        mostUnusable = 0;
        DatabaseUpgrade::beforeIndexStatement = [this, &db] { mostUnusable = std::max(mostUnusable, unusableIndexes(db)); };
    }
    // Books with Vendor's sort indexes in the old form, and one of
    // Invoice's and one of Product's, opened by `owner`.
    void makeBooksWithVendorsOldSortIndexes(DbParams& books, Database& owner)
    {
        ASSERT_NO_FATAL_FAILURE(makeBooks(books));
        ASSERT_TRUE(owner.open(books));
        ASSERT_NO_FATAL_FAILURE(putBackOldSortIndexes(owner, "Vendor"));
        ASSERT_NO_FATAL_FAILURE(putBackOldSortIndexes(owner, "Invoice", {"Total"}));
        ASSERT_NO_FATAL_FAILURE(putBackOldSortIndexes(owner, "Product", {"KeyCode"}));
    }
    // Those books' Invoice and Product indexes changed, Vendor's not.
    void expectOnlyTheOthersChanged(Database& owner)
    {
        for (const QString& table : QStringList{"Invoice", "Product"}) {
            SCOPED_TRACE(table.toStdString());
            expectIndexesChanged(owner, table);
        }
        EXPECT_FALSE(indexesChanged(owner, "Vendor"));
    }
    // A cut build of the twin of each of those tables' first sort index,
    // in that order, while another desk's writes hold them, as earlier
    // connects leave them: each holds one index left unusable.
    void cutTwinBuilds(Database& owner, const DbParams& books, const QStringList& tables)
    {
        Database desk;
        ASSERT_NO_FATAL_FAILURE(holdOpen(desk, books, "UPDATE " + tables.first() + " SET KeyCode = KeyCode"));
        for (const QString& table : tables.mid(1))
            ASSERT_TRUE(desk.exec("UPDATE " + table + " SET KeyCode = KeyCode"));
        ASSERT_TRUE(owner.exec("SET lock_timeout = '100ms'"));
        for (const QString& table : tables) {
            IndexDef twin = sortIndexes(table).value(0);
            ASSERT_FALSE(twin.name.isEmpty()) << table.toStdString();
            twin.name += "_renewed";
            EXPECT_FALSE(owner.exec(SchemaCatalogue::get().createIndexSql(twin, DbEngine::Postgres, true)));
            owner.clearErrors();
        }
        ASSERT_TRUE(owner.exec("RESET lock_timeout"));
        desk.rollback();
    }
    // The same, saying what differs.
    void expectIndexesChanged(Database& db, const QString& table = "Invoice")
    {
        const QMap<QString, QString> held = heldIndexes(db, table);
        for (const IndexDef& ix : sortIndexes(table)) {
            const QString def = held.value(ix.name.toLower());
            EXPECT_TRUE(def.contains("NULLS FIRST")) << ix.name.toStdString() << ": " << def.toStdString();
        }
        for (auto i = held.cbegin(); i != held.cend(); ++i) {
            EXPECT_FALSE(i.key().contains("renewed")) << i.key().toStdString();
            EXPECT_FALSE(i.value().contains("INVALID")) << i.key().toStdString();
        }
    }

    // The two ways the step changes a table's indexes: every one built
    // concurrently (as on a large table), and the program's own, where
    // these small tables' are built in one transaction.
    struct BuildWay {
        const char* name;
        qint64 smallTableBytes;
    };
    QList<BuildWay> buildWays() const
    {
        return {{"every index built concurrently", 0}, {"the small tables' built in a transaction", smallTableBytes}};
    }

    // Stops the poll: neither it nor the look before each statement of the
    // connects' index changes saw two unusable indexes at once.
    void expectNeverTwoUnusable(UnusableIndexPoll& poll, int polls = 3)
    {
        poll.stop();
        EXPECT_LE(mostUnusable, 1);
        EXPECT_LE(poll.most(), 1);
        EXPECT_GT(poll.polls(), polls);
    }

    int mostUnusable = 0;
    qint64 smallTableBytes = 0;   // the program's own, put back after each test
    TempDataFolder folder;
    FakeMainWindow mainForm;
    FakeDocumentServices cardServices;
    Database admin;
};

TEST_F(ConnectServer, ARefusedPasswordFailsCleanlyAndTheRightOneConnectsAndUpgrades)
{
    const QString name = unique("zsrv");
    const QString role = unique("zclerk");
    makeCompanyDb(name, "Server Books", QVariant(QMetaType(QMetaType::QString)));
    makeRole(role, "right-pw", name);
    // The clerk's own books: its first connect makes what they lack.
    {
        DbParams p = PgTestServer::adminParams();
        p.database = name;
        Database d;
        ASSERT_TRUE(d.open(p));
        ASSERT_TRUE(d.exec("DO $$DECLARE t text; BEGIN FOR t IN SELECT tablename FROM pg_tables "
                           "WHERE schemaname = 'public' LOOP EXECUTE format('ALTER TABLE %I OWNER TO %I', t, "
                           + d.scalar("SELECT quote_literal(?)", {role}).toString() + "); END LOOP; END$$"));
    }
    const DbParams tcp = PgTestServer::tcpParams(name, role, {});
    const QString server = tcp.host + ':' + QString::number(tcp.port);

    EXPECT_FALSE(connectAs(server, name, role, "wrong-pw"));
    const QStringList texts = fakeMessages().texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains("password authentication failed")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("PostgreSQL server '" + server + "', database '" + name + "'"))
        << texts[0].toStdString();
    EXPECT_FALSE(texts[0].contains("wrong-pw"));
    EXPECT_EQ(texts[1], "Not connect with Database");
    EXPECT_FALSE(windowSession().DbConnection);
    EXPECT_EQ(mainForm.caption(), kTitle);
    EXPECT_FALSE(ReadINI(appState().iniPath(), "InventoryMain", "Password", "").contains("wrong-pw"));

    EXPECT_TRUE(connectAs(server, name, role, "right-pw")) << fakeMessages().texts().join("|").toStdString();
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(mainForm.caption(), kTitle + " of Server Books");
    EXPECT_EQ(db().scalar("SELECT current_user").toString(), role);
    EXPECT_EQ(db().scalar("SELECT TaxHead FROM Company").toString(), "1.7.5");
    EXPECT_EQ(windowSession().PriceFormat, "###,##0.00");
    EXPECT_EQ(windowSession().ConnectionType, 2);
}

TEST_F(ConnectServer, TypedTextCannotChangeWhichServerOrDatabaseIsOpened)
{
    const QString decoy = unique("zdecoy");
    makeCompanyDb(decoy, "Decoy");
    const QString literalDb = unique("zl") + "' dbname='" + decoy + "' a=\"b\";c";
    makeCompanyDb(literalDb, "Literal");
    const QString literalRole = unique("zr") + "' dbname='" + decoy + "';x=\"y\"";
    makeRole(literalRole, "pw", literalDb);
    const QString sock = qEnvironmentVariable("ZORVEL_PG_SOCKET");
    const QString port = qEnvironmentVariable("ZORVEL_PG_PORT");

    const struct {
        const char* name;
        QString server;
        QString database;
        QString user;
        const char* opens;   // nullptr: no connection at all
    } cases[] = {
        {"database with quotes, = and ; is one name", socketServer(), literalDb, "postgres", "Literal"},
        {"user with quotes, = and ; is one name", socketServer(), literalDb, literalRole, "Literal"},
        {"database cannot add a dbname", socketServer(), "nosuch' dbname='" + decoy, "postgres", nullptr},
        {"user cannot add a dbname", socketServer(), "nosuch", "postgres' dbname='" + decoy + "' x='", nullptr},
        {"server cannot add a dbname", sock + " dbname=" + decoy + ":" + port, "nosuch", "postgres", nullptr},
        {"server port cannot add a dbname", sock + ":" + port + " dbname=" + decoy, "nosuch", "postgres", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windowSession().DbConnection.reset();
        const bool opened = connectAs(c.server, c.database, c.user, "pw");
        EXPECT_EQ(opened, c.opens != nullptr) << fakeMessages().texts().join("|").toStdString();
        if (c.opens) {
            EXPECT_EQ(mainForm.caption(), kTitle + " of " + c.opens);
            if (opened) {
                EXPECT_EQ(db().scalar("SELECT current_database()").toString(), c.database);
                EXPECT_EQ(db().scalar("SELECT current_user").toString(), c.user);
            }
        } else {
            EXPECT_EQ(mainForm.caption(), kTitle);
            EXPECT_FALSE(windowSession().DbConnection);
        }
    }
}


// The session's settings hold on every connection the program makes for
// it: at the connect, and on the one made again, silently, after the server
// ended the first.
TEST_F(ConnectServer, TheProgramsConnectionRunsWithoutTheServersJitOrNoticesWhateverTheDatabaseSays)
{
    const QString name = unique("zjit");
    makeCompanyDb(name, "Jit Books");
    ASSERT_TRUE(admin.exec("ALTER DATABASE " + quoted(name) + " SET jit = on"));
    ASSERT_TRUE(admin.exec("ALTER DATABASE " + quoted(name) + " SET client_min_messages = notice"));

    ASSERT_TRUE(connectAs(socketServer(), name, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
    for (const char* when : {"at the connect", "after a reconnect"}) {
        SCOPED_TRACE(when);
        EXPECT_EQ(db().scalar("SELECT current_setting('jit')").toString(), "off");
        EXPECT_EQ(db().scalar("SELECT current_setting('client_min_messages')").toString(), "warning");
        const QVariant pid = db().scalar("SELECT pg_backend_pid()");
        ASSERT_TRUE(admin.scalar("SELECT pg_terminate_backend(?, 5000)", {pid}).toBool());
        EXPECT_NE(db().scalar("SELECT pg_backend_pid()"), pid) << "not connected again";
    }
}


TEST_F(ConnectServer, BesideALongReadOfASmallTableTheConnectMakesNoDeskWaitAndLeavesThatTableToTheNextConnect)
{
    // Every table's sort indexes in the old form; each table is small, so its
    // changes are one transaction that locks it against its readers.
    DbParams books;
    ASSERT_NO_FATAL_FAILURE(makeBooksWithOldSortIndexes(books, 0, QString()));
    Database owner;
    ASSERT_TRUE(owner.open(books));

    // Another desk's report reads the invoices in a transaction of 5 s.
    std::atomic<bool> reading = false;
    std::thread reader([&] {
        Database report;
        if (!report.open(books) || !report.begin() || !report.exec("SELECT COUNT(*) FROM Invoice"))
            return;
        reading = true;
        QThread::msleep(5000);
        report.rollback();
    });
    QElapsedTimer waited;
    waited.start();
    while (!reading && waited.elapsed() < 10000)
        QThread::msleep(10);
    ASSERT_TRUE(reading);

    // A third desk reads and saves invoices back to back while the owner
    // connects, each statement timed. The report holds up none of them;
    // each of the owner's waits for Invoice's lock holds up the one that
    // comes next, for nearly all of that wait.
    std::atomic<bool> connecting = true;
    std::atomic<qint64> longestMs = -1;
    std::atomic<int> statements = 0;
    std::atomic<int> heldUp = 0;   // statements that waited
    std::thread third([&] {
        Database desk;
        if (!desk.open(books))
            return;
        while (connecting) {
            for (const char* sql : {"SELECT InvNomer FROM Invoice WHERE InvNomer = '2'",
                                    "UPDATE Invoice SET Total = 7 WHERE InvNomer = '1'"}) {
                QElapsedTimer took;
                took.start();
                if (!desk.exec(sql))
                    return;
                longestMs = std::max(longestMs.load(), took.elapsed());
                ++statements;
                if (took.elapsed() >= DatabaseUpgrade::LockWaitMs * 3 / 4)
                    ++heldUp;
            }
        }
    });
    LogLines log;
    QElapsedTimer connect;
    connect.start();
    const bool connected = connectAs(socketServer(), books.database, "postgres", "pw");
    const qint64 connectMs = connect.elapsed();
    connecting = false;
    third.join();
    const bool readerStillReading = waited.elapsed() < 5000;

    EXPECT_TRUE(connected) << fakeMessages().texts().join("|").toStdString();
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_LT(connectMs, DatabaseUpgrade::IndexWorkMs + 1500);
    ASSERT_TRUE(readerStillReading);
    // The connect queued for Invoice's lock, tried it again once or twice
    // after the others, not for the whole bound, and no read or save of it
    // waited half a second.
    EXPECT_GT(statements.load(), 4);
    EXPECT_GE(heldUp.load(), 1);
    EXPECT_LE(heldUp.load(), 1 + DatabaseUpgrade::HeldTableRetries);
    EXPECT_LT(longestMs.load(), 500);
    EXPECT_TRUE(log.text().contains("another client held invoice")) << log.text().toStdString();
    // Every other table's changed at once; Invoice's left as they were.
    QStringList others;
    for (const IndexDef& ix : sortIndexes(QString()))
        if (ix.table != "Invoice" && !others.contains(ix.table))
            others << ix.table;
    ASSERT_GT(others.size(), 5);
    for (const QString& table : others) {
        SCOPED_TRACE(table.toStdString());
        expectIndexesChanged(owner, table);
    }
    EXPECT_FALSE(indexesChanged(owner, "Invoice"));
    EXPECT_EQ(unusableIndexes(owner), 0);

    // The report over, the next connect changes Invoice's.
    reader.join();
    windowSession().DbConnection.reset();
    ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
    expectIndexesChanged(owner, QString());
    EXPECT_EQ(invoicesByDate(db()), QStringList({"2", "1"}));
}

TEST_F(ConnectServer, TheServerEndingTheConnectDuringAnIndexBuildFailsItAndTheNextConnectBuildsTheIndexAgain)
{
    // Every index built concurrently, as on tables larger than these.
    DatabaseUpgrade::SmallTableBytes = 0;
    const struct {
        const char* name;
        bool oldSortIndexes;   // else the books lack the date index
        QRegularExpression cut;   // the index whose build the server's ending leaves unusable
    } cases[] = {
        {"the new twin of an index in the old form", true, QRegularExpression("_renewed$")},
        {"an index the books lack", false, QRegularExpression("^ix_invoice_date_invkey$")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbParams books;
        if (c.oldSortIndexes) {
            ASSERT_NO_FATAL_FAILURE(makeBooksWithOldSortIndexes(books));
        } else {
            ASSERT_NO_FATAL_FAILURE(makeBooks(books));
            Database d;
            ASSERT_TRUE(d.open(books));
            ASSERT_TRUE(d.exec("DROP INDEX ix_invoice_date_invkey"));
        }
        Database owner;
        ASSERT_TRUE(owner.open(books));
        // Another desk's open write makes the first build wait, and the
        // administrator ends the backend of the connect that waits.
        Database other;
        ASSERT_NO_FATAL_FAILURE(holdOpen(other, books, "UPDATE Invoice SET Total = 5 WHERE InvNomer = '1'"));
        std::atomic<bool> ended = false;
        std::thread administrator([&] {
            Database a;
            if (!a.open(PgTestServer::adminParams()))
                return;
            QElapsedTimer polled;
            polled.start();
            while (polled.elapsed() < 10000) {
                const QVariant pid = a.scalar("SELECT pid FROM pg_stat_activity WHERE datname = ? AND "
                                              "wait_event_type = 'Lock' AND query ILIKE 'CREATE%INDEX%'",
                                              {books.database});
                if (pid.isValid()) {
                    ended = a.scalar("SELECT pg_terminate_backend(?)", {pid}).toBool();
                    return;
                }
                QThread::msleep(5);
            }
        });
        windowSession().DbConnection.reset();
        const bool connected = connectAs(socketServer(), books.database, "postgres", "pw");
        administrator.join();
        other.rollback();

        ASSERT_TRUE(ended);
        EXPECT_FALSE(connected);
        const QString shown = fakeMessages().texts().join("|");
        EXPECT_TRUE(shown.contains("The connection to the server was lost while the program was changing the "
                                   "database's indexes")) << shown.toStdString();
        EXPECT_FALSE(shown.contains("terminating connection")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("Not connect with Database")) << shown.toStdString();
        EXPECT_FALSE(windowSession().DbConnection);
        EXPECT_EQ(mainForm.caption(), kTitle);
        // The build was cut for real: its index is left unusable.
        QStringList unusable;
        const QMap<QString, QString> held = heldIndexes(owner);
        for (auto i = held.cbegin(); i != held.cend(); ++i)
            if (i.value().endsWith(" INVALID"))
                unusable << i.key();
        ASSERT_EQ(unusable.size(), 1) << unusable.join(", ").toStdString();
        EXPECT_TRUE(c.cut.match(unusable.first()).hasMatch()) << unusable.first().toStdString();

        // The next connect drops it and builds it again.
        ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
        EXPECT_TRUE(fakeMessages().shown.isEmpty());
        expectIndexesChanged(owner);
        EXPECT_EQ(invoicesByDate(db()), QStringList({"2", "1"}));
    }
}

TEST_F(ConnectServer, TheServerEndingTheConnectBetweenAnyTwoStatementsOfItsIndexChangeFailsIt)
{
    for (const BuildWay& way : buildWays()) {
        SCOPED_TRACE(way.name);
        DatabaseUpgrade::SmallTableBytes = way.smallTableBytes;
        DbParams books;
        Database owner;
        int statements = 0;
        ASSERT_NO_FATAL_FAILURE(countIndexChangeStatements(books, owner, statements));
        const QVariant ownerPid = owner.scalar("SELECT pg_backend_pid()");

        // The administrator ends the connect's backend before each of them in turn, the advisory lock first.
        for (int ended = 1; ended <= statements; ++ended) {
            SCOPED_TRACE(QStringLiteral("ended before statement %1 of %2").arg(ended).arg(statements).toStdString());
            ASSERT_NO_FATAL_FAILURE(putBackOldSortIndexes(owner, "Invoice"));
            int terminated = 0;
            endBeforeIndexStatement(ended, books, ownerPid, terminated);
            windowSession().DbConnection.reset();
            const bool connected = connectAs(socketServer(), books.database, "postgres", "pw");
            DatabaseUpgrade::beforeIndexStatement = nullptr;

            ASSERT_EQ(terminated, 1);
            EXPECT_FALSE(connected);
            const QString shown = fakeMessages().texts().join("|");
            EXPECT_TRUE(shown.contains("The connection to the server was lost while the program was changing the "
                                       "database's indexes; the books are as they were. Connect again."))
                << shown.toStdString();
            // Said once, and never in the driver's words.
            for (const char* driverWords : {"QPSQL", "FATAL", "terminating", "not open"}) {
                EXPECT_FALSE(shown.contains(QLatin1String(driverWords))) << shown.toStdString();
            }
            EXPECT_TRUE(shown.endsWith("Not connect with Database")) << shown.toStdString();
            EXPECT_FALSE(windowSession().DbConnection);
            EXPECT_EQ(mainForm.caption().toStdString(), kTitle.toStdString());
            // Each index under its own name whole, in the old form or the new.
            const QMap<QString, QString> held = heldIndexes(owner);
            for (const IndexDef& ix : sortIndexes()) {
                const QString def = held.value(ix.name.toLower());
                EXPECT_TRUE(def.startsWith("CREATE") && !def.contains("INVALID")) << ix.name.toStdString() << ": "
                                                                                  << def.toStdString();
            }

            // The next connect finishes the change.
            ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
            EXPECT_TRUE(fakeMessages().shown.isEmpty());
            expectIndexesChanged(owner);
            EXPECT_EQ(invoicesByDate(db()), QStringList({"2", "1"}));
        }
    }
}

// The same on the page buttons' road, where the session's connection is
// the clerk's and stays: the change relies on its session (its lock, a
// build's timeouts), so a loss fails the connect whole, never carried on
// over a new session. The session keeps its connection, lost; nobody holds
// the change's lock; no timeout of the change is left on any session; and
// the next command renews the indexes.
TEST_F(ConnectServer, TheServerEndingThePageButtonsConnectInItsIndexChangeFailsItWholeAndKeepsTheSession)
{
    for (const BuildWay& way : buildWays()) {
        SCOPED_TRACE(way.name);
        DatabaseUpgrade::SmallTableBytes = way.smallTableBytes;
        DbParams books;
        Database owner;
        int statements = 0;
        ASSERT_NO_FATAL_FAILURE(countIndexChangeStatements(books, owner, statements));
        const QVariant ownerPid = owner.scalar("SELECT pg_backend_pid()");
        const QString defaults = owner.scalar("SELECT current_setting('statement_timeout') || ' ' || "
                                              "current_setting('lock_timeout')").toString();
        Database* const connection = windowSession().DbConnection.get();
        ASSERT_NE(connection, nullptr);
        // Held on these books (other tests' books may be connecting meanwhile).
        const auto advisoryLocks = [&] {
            return owner.scalar("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND "
                                "database = (SELECT oid FROM pg_database WHERE datname = current_database())")
                .toInt();
        };
        const auto settings = [&] {
            return windowSession().db().scalar("SELECT current_setting('statement_timeout') || ' ' || "
                                               "current_setting('lock_timeout')").toString().toStdString();
        };

        for (int ended = 1; ended <= statements; ++ended) {
            SCOPED_TRACE(QStringLiteral("ended before statement %1 of %2").arg(ended).arg(statements).toStdString());
            ASSERT_NO_FATAL_FAILURE(putBackOldSortIndexes(owner, "Invoice"));
            int terminated = 0;
            endBeforeIndexStatement(ended, books, ownerPid, terminated);
            fakeMessages().shown.clear();
            const bool connected = Connection::ConnectDatabase(windowSession());
            DatabaseUpgrade::beforeIndexStatement = nullptr;

            ASSERT_EQ(terminated, 1);
            EXPECT_FALSE(connected);
            const QString shown = fakeMessages().texts().join("|");
            EXPECT_TRUE(shown.contains("The connection to the server was lost while the program was changing the "
                                       "database's indexes")) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith("Not connect with Database")) << shown.toStdString();
            EXPECT_EQ(windowSession().DbConnection.get(), connection) << "the session's connection was dropped";
            EXPECT_TRUE(connection->lost());
            EXPECT_EQ(advisoryLocks(), 0);
            EXPECT_EQ(settings(), defaults.toStdString());

            // The next command connects again and renews them.
            fakeMessages().shown.clear();
            ASSERT_TRUE(Connection::ConnectDatabase(windowSession())) << fakeMessages().texts().join("|").toStdString();
            EXPECT_TRUE(fakeMessages().shown.isEmpty());
            EXPECT_EQ(windowSession().DbConnection.get(), connection);
            expectIndexesChanged(owner);
            EXPECT_EQ(settings(), defaults.toStdString());
            EXPECT_EQ(advisoryLocks(), 0);
        }
    }
}

TEST_F(ConnectServer, TheIndexChangeKeepsItsBoundBesideAnotherClientsLongStatementsAndLaterConnectsFinishIt)
{
    // Every index built concurrently, as on tables larger than these.
    DatabaseUpgrade::SmallTableBytes = 0;
    DbParams books;
    // Every table's sort indexes in the old form, as an earlier version left them.
    ASSERT_NO_FATAL_FAILURE(makeBooksWithOldSortIndexes(books, 0, QString()));
    Database owner;
    ASSERT_TRUE(owner.open(books));
    watchUnusableIndexes(owner);
    UnusableIndexPoll poll(books);
    // Another client runs 0.3 s statements back to back, each in a
    // transaction that holds its snapshot: every build waits for one.
    const int statementMs = 300;
    BusyClient client(books, {"BEGIN ISOLATION LEVEL REPEATABLE READ",
                              QStringLiteral("SELECT COUNT(*), pg_sleep(%1) FROM Invoice").arg(statementMs / 1000.0),
                              "COMMIT"});

    // A connect ends within the bound and one of the client's statements (generous margin for the machine).
    const qint64 bound = DatabaseUpgrade::IndexWorkMs + statementMs + 1000;
    QList<qint64> took;
    for (int connect = 0; connect < 30 && !indexesChanged(owner, QString()); ++connect) {
        windowSession().DbConnection.reset();
        LogLines log;
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
        took << timer.elapsed();
        EXPECT_TRUE(fakeMessages().shown.isEmpty());
        EXPECT_EQ(invoicesByDate(db()), QStringList({"2", "1"}));
        EXPECT_LE(unusableIndexes(owner), 1);
        if (connect == 0) {
            EXPECT_TRUE(log.text().contains("The indexes are left for a later connect to change")) << log.text().toStdString();
        }
    }
    client.stop();
    expectNeverTwoUnusable(poll);

    EXPECT_GT(client.rounds(), 0);
    expectIndexesChanged(owner, QString());
    ASSERT_FALSE(took.isEmpty());
    EXPECT_LT(*std::max_element(took.cbegin(), took.cend()), bound)
        << "connects took (ms): " << QDebug::toString(took).toStdString();
}

TEST_F(ConnectServer, BesideBackToBackReadsOfOneTableTheOtherTablesIndexesChangeWithNeverTwoUnusable)
{
    for (const BuildWay& way : buildWays()) {
        SCOPED_TRACE(way.name);
        DatabaseUpgrade::SmallTableBytes = way.smallTableBytes;
        // Vendor's five sort indexes in the old form, one of Invoice's and one
        // of Product's; a connect while another desk's write held Vendor cut a
        // build of Vendor's and left it unusable.
        DbParams books;
        Database owner;
        ASSERT_NO_FATAL_FAILURE(makeBooksWithVendorsOldSortIndexes(books, owner));
        ASSERT_NO_FATAL_FAILURE(cutTwinBuilds(owner, books, {"Vendor"}));
        ASSERT_EQ(unusableIndexes(owner), 1);
        watchUnusableIndexes(owner);
        UnusableIndexPoll poll(books);

        // Another client reads Vendor back to back, 1 s each: a drop on Vendor
        // waits for the read under way, and every concurrent build, whatever
        // its table, for the snapshot of the read under way.
        const int readMs = 1000;
        BusyClient client(books, {QStringLiteral("SELECT COUNT(*), pg_sleep(%1) FROM Vendor").arg(readMs / 1000.0)});
        const auto othersChanged = [&] { return indexesChanged(owner, "Invoice") && indexesChanged(owner, "Product"); };
        const qint64 bound = DatabaseUpgrade::IndexWorkMs + readMs + 1000;
        QList<qint64> took;
        QList<int> unusable;   // after each connect
        for (int connect = 0; connect < 5 && !othersChanged(); ++connect) {
            windowSession().DbConnection.reset();
            QElapsedTimer timer;
            timer.start();
            ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw"))
                << fakeMessages().texts().join("|").toStdString();
            took << timer.elapsed();
            EXPECT_TRUE(fakeMessages().shown.isEmpty());
            unusable << unusableIndexes(owner);
        }
        const bool changedBesideTheReads = othersChanged();
        client.stop();

        EXPECT_GT(client.rounds(), 0);
        EXPECT_TRUE(changedBesideTheReads) << "after " << took.size() << " connects";
        EXPECT_LE(*std::max_element(unusable.cbegin(), unusable.cend()), 1) << QDebug::toString(unusable).toStdString();
        EXPECT_LT(*std::max_element(took.cbegin(), took.cend()), bound)
            << "connects took (ms): " << QDebug::toString(took).toStdString();

        // The reads over, one more connect finishes Vendor's and leaves nothing beside them.
        windowSession().DbConnection.reset();
        ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw"))
            << fakeMessages().texts().join("|").toStdString();
        expectNeverTwoUnusable(poll);
        expectIndexesChanged(owner, QString());
    }
}

TEST_F(ConnectServer, BesideBackToBackReadsEveryConnectGetsOnWithTheTablesTheyLeaveFreeAndNeverAreTwoUnusable)
{
    for (const BuildWay& way : buildWays()) {
        SCOPED_TRACE(way.name);
        DatabaseUpgrade::SmallTableBytes = way.smallTableBytes;
        DbParams books;
        // Every table's sort indexes in the old form.
        ASSERT_NO_FATAL_FAILURE(makeBooksWithOldSortIndexes(books, 0, QString()));
        Database owner;
        ASSERT_TRUE(owner.open(books));
        ASSERT_EQ(sortIndexes(QString()).size(), 50);
        watchUnusableIndexes(owner);
        UnusableIndexPoll poll(books);
        // Another client reads Vendor back to back, 1 s each: every
        // concurrent build, whatever its table, waits for the snapshot of the
        // read under way, and the step's bound cuts one now and then.
        const int readMs = 1000;
        BusyClient client(books, {QStringLiteral("SELECT COUNT(*), pg_sleep(%1) FROM Vendor").arg(readMs / 1000.0)});
        const auto connect = [&] {
            windowSession().DbConnection.reset();
            ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw"))
                << fakeMessages().texts().join("|").toStdString();
            EXPECT_TRUE(fakeMessages().shown.isEmpty());
        };
        // Six connects a second apart, or fewer if they renew all.
        const qint64 bound = DatabaseUpgrade::IndexWorkMs + readMs + 1000;
        QList<qint64> took;
        QList<int> unusable;   // after each connect
        QList<int> renewed;    // after each connect
        for (int n = 0; n < 6 && (renewed.isEmpty() || renewed.last() < 50); ++n) {
            if (n > 0)
                QThread::msleep(1000);
            QElapsedTimer timer;
            timer.start();
            ASSERT_NO_FATAL_FAILURE(connect());
            took << timer.elapsed();
            unusable << unusableIndexes(owner);
            renewed << renewedSortIndexes(owner);
        }
        client.stop();
        EXPECT_GT(client.rounds(), 0);
        EXPECT_LE(*std::max_element(unusable.cbegin(), unusable.cend()), 1) << QDebug::toString(unusable).toStdString();
        // Every connect gets on, until all are renewed but Vendor's, which
        // a connect gets only when a read of it ends within one of its few
        // short waits; the others are left to a later connect.
        // Concurrently each build waits for the read under way, about a second.
        const QList<IndexDef> all = sortIndexes(QString());
        const auto vendors = std::count_if(all.cbegin(), all.cend(), [](const IndexDef& ix) { return ix.table == "Vendor"; });
        ASSERT_GT(vendors, 0);
        const int allButHeld = 50 - int(vendors);
        EXPECT_GE(renewed.first(), way.smallTableBytes ? allButHeld : 1) << QDebug::toString(renewed).toStdString();
        for (int n = 1; n < renewed.size(); ++n)
            EXPECT_GT(renewed[n], std::min(renewed[n - 1], allButHeld - 1)) << QDebug::toString(renewed).toStdString();
        EXPECT_LT(*std::max_element(took.cbegin(), took.cend()), bound)
            << "connects took (ms): " << QDebug::toString(took).toStdString();

        // The reads over, a few connects finish every table's.
        for (int n = 0; n < 3 && !indexesChanged(owner, QString()); ++n)
            ASSERT_NO_FATAL_FAILURE(connect());
        expectNeverTwoUnusable(poll);
        expectIndexesChanged(owner, QString());
    }
}

TEST_F(ConnectServer, BesideALongTransactionTheFirstConnectRenewsEverySmallTableAndNeverAreTwoUnusable)
{
    // Every table's sort indexes in the old form (50); the three tables that
    // hold rows count as large, their indexes built concurrently, the others'
    // each in one transaction.
    DatabaseUpgrade::SmallTableBytes = 1;
    DbParams books;
    ASSERT_NO_FATAL_FAILURE(makeBooksWithOldSortIndexes(books, 200, QString()));
    Database owner;
    ASSERT_TRUE(owner.open(books));
    ASSERT_TRUE(owner.exec("INSERT INTO Product (ProductCode) SELECT 'P' || i FROM generate_series(1, 200) AS i"));
    ASSERT_TRUE(owner.exec("INSERT INTO Customer (CustomNomer) SELECT 'C' || i FROM generate_series(1, 200) AS i"));
    const QStringList large{"Invoice", "Product", "Customer"};
    QStringList small;
    for (const IndexDef& ix : sortIndexes(QString()))
        if (!large.contains(ix.table) && !small.contains(ix.table))
            small << ix.table;
    ASSERT_EQ(sortIndexes(QString()).size(), 50);
    ASSERT_GT(small.size(), 4);
    watchUnusableIndexes(owner);
    UnusableIndexPoll poll(books);

    // Another desk's long transaction holds its snapshot, on a table of no
    // sort index: every concurrent build waits for it and is cut.
    Database desk;
    ASSERT_NO_FATAL_FAILURE(holdOpen(desk, books, "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ", 30));
    ASSERT_TRUE(desk.exec("SELECT COUNT(*) FROM Company"));
    const auto connect = [&] {
        windowSession().DbConnection.reset();
        ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw"))
            << fakeMessages().texts().join("|").toStdString();
        EXPECT_TRUE(fakeMessages().shown.isEmpty());
    };
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(QStringLiteral("connect %1").arg(n + 1).toStdString());
        ASSERT_NO_FATAL_FAILURE(connect());
        for (const QString& table : small) {
            SCOPED_TRACE(table.toStdString());
            expectIndexesChanged(owner, table);
        }
        EXPECT_FALSE(indexesChanged(owner, QString()));
        EXPECT_LE(unusableIndexes(owner), 1);
    }

    // The transaction over, a few connects finish the large tables'.
    desk.rollback();
    for (int n = 0; n < 5 && !indexesChanged(owner, QString()); ++n)
        ASSERT_NO_FATAL_FAILURE(connect());
    expectNeverTwoUnusable(poll);
    expectIndexesChanged(owner, QString());
}

TEST_F(ConnectServer, TheUnusableIndexesGoFirstThenTheTablesNoCutOrClientHoldsThenTheCutOnesInTurn)
{
    // Every index built concurrently, as on tables larger than these.
    DatabaseUpgrade::SmallTableBytes = 0;
    // Invoice's and POrder's sort indexes in the old form, and three tables' more.
    DbParams books;
    ASSERT_NO_FATAL_FAILURE(makeBooksWithOldSortIndexes(books));
    Database owner;
    ASSERT_TRUE(owner.open(books));
    ASSERT_NO_FATAL_FAILURE(putBackOldSortIndexes(owner, "POrder"));
    const QStringList cutOrder{"Vendor", "Product", "Customer"};   // in no order the catalogue or the names give
    for (const QString& table : cutOrder)
        ASSERT_NO_FATAL_FAILURE(putBackOldSortIndexes(owner, table));
    // Earlier connects cut a build of each, in that order.
    ASSERT_NO_FATAL_FAILURE(cutTwinBuilds(owner, books, cutOrder));
    ASSERT_EQ(unusableIndexes(owner), 3);
    // Another desk reads Invoice, which no cut held up, and Vendor, cut first.
    Database desk;
    ASSERT_NO_FATAL_FAILURE(holdOpen(desk, books, "SELECT COUNT(*) FROM Invoice"));
    ASSERT_TRUE(desk.exec("SELECT COUNT(*) FROM Vendor"));

    const auto changes = SchemaCatalogue::get().indexChanges(owner);
    ASSERT_TRUE(changes);
    EXPECT_EQ(changes->cutTables.join(", ").toStdString(), "vendor, product, customer");
    QStringList busy = changes->busyTables;
    busy.sort();
    EXPECT_EQ(busy.join(", ").toStdString(), "invoice, vendor");
    // Which table each step works on, in the order they run: the unusable
    // indexes' drops, those of free tables first; then the free table no cut
    // held up, the free cut ones in turn, and the held ones, the cut one last.
    QStringList tables;
    QStringList statements;
    for (const SchemaCatalogue::IndexStep& step : SchemaCatalogue::get().indexChangeSteps(*changes, DbEngine::Postgres)) {
        // A build names its table; a drop or swap begins with an index's name.
        const QString sql = step.statements.first();
        static const QRegularExpression on(" ON (\\w+)");
        const QString table = on.match(sql).hasMatch() ? on.match(sql).captured(1).toLower()
                                                       : changes->tableOf.value(sql.section(' ', -1).toLower());
        EXPECT_EQ(step.table.toStdString(), table.toStdString()) << sql.toStdString();
        statements << sql;
        if (tables.isEmpty() || tables.last() != table)
            tables << table;
    }
    ASSERT_GT(statements.size(), 3);
    for (const QString& first : statements.mid(0, 3))
        EXPECT_TRUE(QRegularExpression("^DROP INDEX CONCURRENTLY IF EXISTS \\w+_renewed$").match(first).hasMatch())
            << first.toStdString();
    EXPECT_EQ(tables.join(", ").toStdString(),
              "product, customer, vendor, porder, product, customer, invoice, vendor");
    desk.rollback();

    // One connect drops them and finishes every table's, the unusable ones never more.
    watchUnusableIndexes(owner);
    ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(mostUnusable, 3);
    expectIndexesChanged(owner, QString());
}
TEST_F(ConnectServer, AnUnusableIndexThatCannotBeDroppedYetHoldsUpEveryBuildUntilItsTableIsFree)
{
    // Every index built concurrently, as on tables larger than these (a
    // small table's changes leave nothing unusable and go on regardless).
    DatabaseUpgrade::SmallTableBytes = 0;
    // Vendor's sort indexes in the old form, one of Invoice's and one of
    // Product's; an earlier connect cut a build of Vendor's, and left it unusable.
    DbParams books;
    Database owner;
    ASSERT_NO_FATAL_FAILURE(makeBooksWithVendorsOldSortIndexes(books, owner));
    ASSERT_NO_FATAL_FAILURE(cutTwinBuilds(owner, books, {"Vendor"}));
    ASSERT_EQ(unusableIndexes(owner), 1);
    const QMap<QString, QString> before = heldIndexes(owner, QString());
    watchUnusableIndexes(owner);
    UnusableIndexPoll poll(books);

    // Another desk has read Vendor and keeps its transaction open: a drop
    // of Vendor's index, concurrent or not, waits for it to end. Any build
    // meanwhile would hold a second unusable index, and leave it if cut.
    Database desk;
    ASSERT_NO_FATAL_FAILURE(holdOpen(desk, books, "SELECT COUNT(*) FROM Vendor", 30));
    const auto connect = [&] {
        windowSession().DbConnection.reset();
        ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
        EXPECT_TRUE(fakeMessages().shown.isEmpty());
    };
    const qint64 bound = DatabaseUpgrade::IndexWorkMs + 1000;
    QList<qint64> took;
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(QStringLiteral("connect %1").arg(n + 1).toStdString());
        QElapsedTimer timer;
        timer.start();
        ASSERT_NO_FATAL_FAILURE(connect());
        took << timer.elapsed();
        EXPECT_EQ(QDebug::toString(heldIndexes(owner, QString())).toStdString(), QDebug::toString(before).toStdString());
    }
    desk.rollback();
    EXPECT_EQ(mostUnusable, 1);
    EXPECT_LT(*std::max_element(took.cbegin(), took.cend()), bound)
        << "connects took (ms): " << QDebug::toString(took).toStdString();

    // Vendor free, the next connect drops its unusable index and changes every table's.
    ASSERT_NO_FATAL_FAILURE(connect());
    poll.stop();
    expectIndexesChanged(owner, QString());
    EXPECT_EQ(mostUnusable, 1);
    EXPECT_EQ(poll.most(), 1);
}
TEST_F(ConnectServer, ATableAnotherClientHoldsGoesLastAndTheFirstCutStopsTheStepWithTimeLeft)
{
    // Every index built concurrently, as on tables larger than these.
    DatabaseUpgrade::SmallTableBytes = 0;
    // Vendor's sort indexes in the old form (the first the catalogue
    // renews of these), one of Invoice's and one of Product's; the books' logins
    // have a statement timeout of their own, which cuts a build well
    // within the step's bound.
    DbParams books;
    Database owner;
    ASSERT_NO_FATAL_FAILURE(makeBooksWithVendorsOldSortIndexes(books, owner));
    ASSERT_TRUE(admin.exec("ALTER DATABASE " + quoted(books.database) + " SET statement_timeout = '300ms'"));
    watchUnusableIndexes(owner);

    // Another desk's open write of Vendor: Vendor's steps come after the
    // others', and its first build waits for the write and is cut.
    Database desk;
    ASSERT_NO_FATAL_FAILURE(holdOpen(desk, books, "UPDATE Vendor SET KeyCode = KeyCode"));
    ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    desk.rollback();
    ASSERT_NO_FATAL_FAILURE(expectOnlyTheOthersChanged(owner));
    // Vendor's other builds waited for a later connect instead of being cut one by one.
    EXPECT_EQ(unusableIndexes(owner), 1);
    EXPECT_EQ(mostUnusable, 1);

    windowSession().DbConnection.reset();
    ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
    expectIndexesChanged(owner, QString());
}

TEST_F(ConnectServer, ABuildCutWithTimeLeftStopsTheStepSoNoSecondIndexIsLeftUnusable)
{
    // Every index built concurrently, as on tables larger than these.
    DatabaseUpgrade::SmallTableBytes = 0;
    // Every table's sort indexes in the old form; the books' logins have a
    // statement timeout of their own, which cuts a build that waits for
    // another client's snapshot well within the step's bound.
    DbParams books;
    ASSERT_NO_FATAL_FAILURE(makeBooksWithOldSortIndexes(books, 0, QString()));
    ASSERT_TRUE(admin.exec("ALTER DATABASE " + quoted(books.database) + " SET statement_timeout = '300ms'"));
    Database owner;
    ASSERT_TRUE(owner.open(books));
    watchUnusableIndexes(owner);
    UnusableIndexPoll poll(books);
    // Another client reads Vendor back to back, 1 s each: most builds, whatever their table, are cut.
    BusyClient client(books, {"SET statement_timeout = 0", "SELECT COUNT(*), pg_sleep(1) FROM Vendor"});
    QList<int> unusable;   // after each connect
    LogLines log;
    for (int n = 0; n < 3; ++n) {
        windowSession().DbConnection.reset();
        ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
        EXPECT_TRUE(fakeMessages().shown.isEmpty());
        unusable << unusableIndexes(owner);
    }
    client.stop();
    expectNeverTwoUnusable(poll, 1);

    EXPECT_GT(client.rounds(), 0);
    EXPECT_TRUE(log.text().contains("statement timeout")) << log.text().toStdString();
    EXPECT_LE(*std::max_element(unusable.cbegin(), unusable.cend()), 1) << QDebug::toString(unusable).toStdString();
}

TEST_F(ConnectServer, ADeskWhoseLoginOwnsNoTableConnectsAndTheOwnersNextConnectChangesTheIndexes)
{
    const struct {
        const char* name;
        bool owner;       // the desk's login owns the tables
        bool lockHeld;    // another desk's open write holds the invoices past the bound
        const char* logged;
    } cases[] = {
        {"no right", false, false, "must be owner of"},
        {"lock held past the bound", true, true, "timeout"},
        {"both", false, true, "must be owner of"},
    };
    const qint64 bound = DatabaseUpgrade::IndexWorkMs + 1500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbParams books;
        QString desk;
        ASSERT_NO_FATAL_FAILURE(makeBooksAndDesk(books, desk));
        Database owner;
        ASSERT_TRUE(owner.open(books));
        Database other;
        if (c.lockHeld) {
            ASSERT_NO_FATAL_FAILURE(holdOpen(other, books, "UPDATE Invoice SET Total = 5 WHERE InvNomer = '1'"));
        }

        const QString login = c.owner ? QStringLiteral("postgres") : desk;
        windowSession().DbConnection.reset();
        LogLines log;
        QElapsedTimer took;
        took.start();
        const bool connected = connectAs(socketServer(), books.database, login, "desk-pw");
        const qint64 connectMs = took.elapsed();
        ASSERT_TRUE(connected) << fakeMessages().texts().join("|").toStdString();
        EXPECT_TRUE(fakeMessages().shown.isEmpty());
        EXPECT_LT(connectMs, bound);
        EXPECT_EQ(db().scalar("SELECT current_user").toString(), login);
        EXPECT_TRUE(log.text().contains("The indexes are left for a later connect to change"));
        EXPECT_TRUE(log.text().contains(c.logged)) << log.text().toStdString();
        // The lists read as before, empty dates first.
        EXPECT_EQ(invoicesByDate(db()), QStringList({"2", "1"}));
        EXPECT_FALSE(heldIndexes(owner).value("ix_invoice_date_invkey").contains("NULLS FIRST"));
        // The desk connects again as often as it likes.
        windowSession().DbConnection.reset();
        EXPECT_TRUE(connectAs(socketServer(), books.database, login, "desk-pw"));

        if (c.lockHeld)
            other.rollback();
        windowSession().DbConnection.reset();
        ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
        expectIndexesChanged(owner);
        EXPECT_EQ(invoicesByDate(db()), QStringList({"2", "1"}));
    }
}

TEST_F(ConnectServer, AChangeTheProgramNeedsThatTheLoginMayNotMakeIsRefusedInPlainWordsAndChangesNothing)
{
    DbParams books;
    QString desk;
    Database owner;
    // Stored by a version whose sales report view is outdated.
    ASSERT_NO_FATAL_FAILURE(makeEarlierBooksAndDesk("1.5.3", books, desk, owner));
    const auto state = [&] {
        QStringList out;
        auto q = owner.query("SELECT c.oid, c.relname, pg_get_viewdef(c.oid), obj_description(c.oid, 'pg_class') "
                             "FROM pg_class c WHERE c.relkind = 'v' AND c.relnamespace = current_schema()::regnamespace "
                             "ORDER BY c.relname");
        while (q && q->next())
            out << q->value(0).toString() << q->value(1).toString() << q->value(2).toString() << q->value(3).toString();
        out << owner.scalar("SELECT string_agg(xmin::text || ':' || TaxHead, ',') FROM Company").toString()
            << owner.scalar("SELECT oid::text || prosrc FROM pg_proc WHERE proname = 'round4'").toString();
        return out;
    };
    const QStringList before = state();
    ASSERT_GT(before.size(), 40);

    EXPECT_FALSE(connectAs(socketServer(), books.database, desk, "desk-pw"));
    const QStringList texts = fakeMessages().texts();
    ASSERT_EQ(texts.size(), 2) << texts.join("|").toStdString();
    EXPECT_TRUE(texts[0].contains("This version of the program must change the database (re-create the views "
                                  "SalesReport), and the login \"" + desk + "\" may not make that change. The "
                                  "database's owner (\"postgres\") must connect once with this version; nothing "
                                  "was changed."))
        << texts[0].toStdString();
    EXPECT_FALSE(texts[0].contains("must be owner")) << texts[0].toStdString();
    EXPECT_EQ(texts[1], "Not connect with Database");
    EXPECT_FALSE(windowSession().DbConnection);
    EXPECT_EQ(state(), before);

    // Once the owner has connected, so does the desk.
    ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
    EXPECT_EQ(owner.scalar("SELECT TaxHead FROM Company").toString(), "1.7.5");
    windowSession().DbConnection.reset();
    EXPECT_TRUE(connectAs(socketServer(), books.database, desk, "desk-pw")) << fakeMessages().texts().join("|").toStdString();
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

TEST_F(ConnectServer, TheRightsOthersHoldOnTheViewsOutliveTheOwnersUpgradeThatReCreatesThem)
{
    DbParams books;
    QString desk;
    Database owner;
    // Stored by a version whose payment, receiving and sales views are outdated.
    ASSERT_NO_FATAL_FAILURE(makeEarlierBooksAndDesk("1.1.0", books, desk, owner));
    // Beside the desk's own rights: one every login holds, and one the desk may pass on.
    ASSERT_TRUE(owner.exec("GRANT SELECT ON SalesReport TO PUBLIC"));
    ASSERT_TRUE(owner.exec("GRANT SELECT ON PaymentApply TO " + quoted(desk) + " WITH GRANT OPTION"));
    const auto views = [&] {
        QMap<QString, QStringList> out;   // view -> oid, rights (in the order of their text)
        auto q = owner.query("SELECT c.relname, c.oid::text, "
                             "(SELECT string_agg(a::text, ' ' ORDER BY a::text) FROM unnest(c.relacl) a) FROM pg_class c "
                             "WHERE c.relkind = 'v' AND c.relnamespace = current_schema()::regnamespace");
        while (q && q->next())
            out.insert(q->value(0).toString(), {q->value(1).toString(), q->value(2).toString()});
        return out;
    };
    const QMap<QString, QStringList> before = views();
    ASSERT_TRUE(before.value("salesreport").value(1).contains(desk)) << before.value("salesreport").join(' ').toStdString();

    ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
    EXPECT_EQ(owner.scalar("SELECT TaxHead FROM Company").toString(), "1.7.5");
    const QMap<QString, QStringList> after = views();
    ASSERT_EQ(after.keys(), before.keys());
    for (const char* name : {"paymentapply", "paymentappven", "receivlistreport", "receivreport", "salesreport"})
        EXPECT_NE(after.value(name).value(0), before.value(name).value(0)) << name << " was not re-created";
    for (const QString& name : before.keys())
        EXPECT_EQ(after.value(name).value(1).toStdString(), before.value(name).value(1).toStdString()) << name.toStdString();

    // The desk reads every view, and the payment list over the re-created one.
    windowSession().DbConnection.reset();
    ASSERT_TRUE(connectAs(socketServer(), books.database, desk, "desk-pw")) << fakeMessages().texts().join("|").toStdString();
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    const auto errors = [] {
        QStringList out;
        for (const DbError& e : db().errors())
            out << e.description;
        return out.join('|').toStdString();
    };
    for (const QString& name : ViewDefinitions::names()) {
        db().clearErrors();
        EXPECT_TRUE(db().scalar("SELECT COUNT(*) FROM " + name).isValid())
            << name.toStdString() << ": " << errors();
    }
    ListQuery payments(*ListKind::find("Payment"), db().engine());
    ListModel list(db(), payments);
    EXPECT_TRUE(list.open(false) && list.fetchAllKeys()) << errors();
}

TEST_F(ConnectServer, ALargeTablesIndexesAreRebuiltBesideItsWriterAndWhatIsBuiltIsKept)
{
    DbParams books;
    ASSERT_NO_FATAL_FAILURE(makeBooksWithOldSortIndexes(books, 200000));
    Database owner;
    ASSERT_TRUE(owner.open(books));
    // A desk that has read an invoice keeps its transaction open: no old index can go meanwhile.
    Database reader;
    ASSERT_NO_FATAL_FAILURE(holdOpen(reader, books, "SELECT InvNomer FROM Invoice WHERE InvNomer = '1'", 120));
    // Another desk saves invoices all along.
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    std::atomic<qint64> longestWrite = 0;
    std::atomic<int> writerPid = 0;
    std::thread writer([&] {
        Database w;
        if (!w.open(books))
            return;
        writerPid = w.scalar("SELECT pg_backend_pid()").toInt();
        while (!stop) {
            QElapsedTimer write;
            write.start();
            if (!w.exec("INSERT INTO Invoice (InvNomer, Date, Total) VALUES (?, ?, ?)",
                        {"W-" + QString::number(written + 1), QDate(2026, 3, 2), 1}))
                return;
            longestWrite = std::max(longestWrite.load(), write.elapsed());
            ++written;
            QThread::msleep(2);
        }
    });
    // What the writer waits for, whenever it waits: never a build.
    std::atomic<bool> heldByBuild = false;
    std::thread watcher([&] {
        Database w;
        if (!w.open(PgTestServer::adminParams()))
            return;
        while (!stop && !heldByBuild) {
            if (w.scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ANY(pg_blocking_pids(?)) "
                         "AND query ILIKE 'CREATE%INDEX%'", {writerPid.load()}).toInt() > 0)
                heldByBuild = true;
            QThread::msleep(2);
        }
    });
    const auto oids = [&](const QString& suffix) {
        QMap<QString, QString> out;
        for (const IndexDef& ix : sortIndexes())
            out.insert(ix.name.toLower(), owner.scalar("SELECT to_regclass(?)::oid::text", {ix.name + suffix}).toString());
        return out;
    };
    const auto connect = [&] {
        windowSession().DbConnection.reset();
        const bool connected = connectAs(socketServer(), books.database, "postgres", "pw");
        EXPECT_TRUE(connected) << fakeMessages().texts().join("|").toStdString();
        EXPECT_TRUE(fakeMessages().shown.isEmpty());
    };

    // Each connect builds new indexes within its bound and keeps those built before;
    // the old ones cannot go while the reader holds the table.
    QMap<QString, QString> built;   // an index's name -> its new twin
    for (int n = 0; n < 20 && built.size() < sortIndexes().size(); ++n) {
        connect();
        const QMap<QString, QString> held = heldIndexes(owner);
        const QMap<QString, QString> twins = oids("_renewed");
        for (const IndexDef& ix : sortIndexes()) {
            const QString name = ix.name.toLower();
            EXPECT_FALSE(held.value(name).contains("NULLS FIRST")) << held.value(name).toStdString();
            const QString twin = held.value(name + "_renewed");
            if (built.contains(name)) {
                EXPECT_EQ(twins.value(name), built.value(name)) << name.toStdString();
            } else if (twin.contains("NULLS FIRST") && !twin.contains("INVALID")) {
                built.insert(name, twins.value(name));
            }
        }
    }
    EXPECT_EQ(built.size(), sortIndexes().size());
    const int writtenDuringBuilds = written;

    reader.rollback();
    for (int n = 0; n < 10 && !indexesChanged(owner); ++n)
        connect();
    stop = true;
    writer.join();
    watcher.join();

    // Finished with what the first connects built, none built again.
    expectIndexesChanged(owner);
    EXPECT_EQ(oids(QString()), built);
    EXPECT_GT(writtenDuringBuilds, 0);
    EXPECT_GT(writerPid.load(), 0);
    EXPECT_FALSE(heldByBuild);
    // The writer was held only by the swaps, within their bound (generous margin).
    EXPECT_LT(longestWrite.load(), DatabaseUpgrade::IndexWorkMs + 1500);
    EXPECT_EQ(owner.scalar("SELECT COUNT(*) FROM Invoice").toInt(), 200002 + written);
    EXPECT_EQ(owner.scalar("SELECT COUNT(*) FROM Invoice WHERE InvNomer LIKE 'W-%'").toInt(), written.load());
}

TEST_F(ConnectServer, EveryDeskReadsTheViewsTheOwnersUpgradeMadeAsTheOwnerReadsThem)
{
    DbParams books;
    ASSERT_NO_FATAL_FAILURE(makeShopBooks(books));
    {
        // Books from before these views were made, with 8 of the product in stock on order.
        Database owner;
        ASSERT_TRUE(owner.open(books));
        ASSERT_TRUE(owner.exec("DROP VIEW ReorderReport, InvReport, OnOrder2"));
        ASSERT_TRUE(owner.exec("INSERT INTO POrder (POrdNomer, Date, Vendor) SELECT '77', DATE '2026-03-02', "
                               "min(VendorKey) FROM Vendor"));
        ASSERT_TRUE(owner.exec("INSERT INTO POrderDetail (POrdKey, POrdNomer, ProductKey, ProductCode, Quantity, "
                               "UnitPrice, Extention) SELECT o.POrdKey, '77', p.ProductKey, p.ProductCode, 8, 2, 16 "
                               "FROM POrder o, Product p WHERE o.POrdNomer = '77' AND p.ProductCode = '012345678915'"));
    }
    const QList<Login> logins = makeDesks(books);
    ASSERT_FALSE(HasFatalFailure());
    // One desk reads whatever the owner makes by the server's default
    // privileges too: the rights granted beside them change nothing.
    {
        DbParams p = PgTestServer::adminParams();
        p.database = books.database;
        Database d;
        ASSERT_TRUE(d.open(p));
        ASSERT_TRUE(d.exec("ALTER DEFAULT PRIVILEGES FOR ROLE " + quoted(books.user) + " GRANT SELECT ON TABLES TO "
                           + quoted(logins[2].role)));
    }

    QString asTheOwnerReads;
    for (const Login& login : logins) {
        SCOPED_TRACE(login.caption.toStdString());
        ASSERT_NO_FATAL_FAILURE(connectAs(login, books.database));
        const QString read = shopAsRead(db());
        if (asTheOwnerReads.isEmpty()) {
            for (const char* view : {"OnOrder2", "InvReport", "ReorderReport"})
                EXPECT_TRUE(DatabaseSchema::ViewExists(view, db())) << view;
            // So the figures say something.
            EXPECT_TRUE(read.contains("product card 012345678915: on hand 1, allocated 0, on order 8, available 1"))
                << read.toStdString();
            EXPECT_TRUE(read.contains("Inventory Report: ") && read.contains("Reorder Report: ")) << read.toStdString();
            EXPECT_TRUE(read.endsWith("boxes: ")) << read.toStdString();
            asTheOwnerReads = read;
        } else {
            EXPECT_EQ(read.toStdString(), asTheOwnerReads.toStdString());
        }
    }
}

TEST_F(ConnectServer, EachDeskReadsWhatTheOwnersUpgradeMadeAsItReadTheBooksBeforeAndHoldsNoMoreOnIt)
{
    // Desks kept to part of the books, each in its own way.
    const QString group = unique("zgroup");
    const QList<Login> desks{{"every right but none on Payment", unique("znopay"), "desk-pw"},
                             {"every table, only the views that read no payment table", unique("zviews"), "desk-pw"},
                             {"reads and writes only", unique("zrw"), "desk-pw"},
                             {"through a group role", unique("zmember"), "desk-pw"},
                             {"by the owner's default privileges", unique("zdefault"), "desk-pw"}};
    for (const Login& desk : desks.mid(3))
        ASSERT_TRUE(admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(quoted(desk.role), desk.password)));
    const QString byDefault = quoted(desks[4].role);
    DbParams books;
    ASSERT_NO_FATAL_FAILURE(makeShopBooks(
        books, {"ALTER DEFAULT PRIVILEGES GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO " + byDefault,
                "ALTER DEFAULT PRIVILEGES GRANT USAGE, SELECT ON SEQUENCES TO " + byDefault,
                "GRANT USAGE ON SCHEMA public TO " + byDefault}));
    ASSERT_NO_FATAL_FAILURE(makeRole(desks[0].role, desks[0].password, books.database, kEveryRight));
    ASSERT_NO_FATAL_FAILURE(makeRole(desks[1].role, desks[1].password, books.database, kEveryRight));
    ASSERT_NO_FATAL_FAILURE(makeRole(desks[2].role, desks[2].password, books.database, kReadAndWrite));
    ASSERT_NO_FATAL_FAILURE(makeRole(group, "unused", books.database, kReadAndWrite));
    ASSERT_TRUE(admin.exec("ALTER ROLE " + quoted(group) + " NOLOGIN"));
    ASSERT_TRUE(admin.exec("GRANT " + quoted(group) + " TO " + quoted(desks[3].role)));
    {
        Database owner;
        ASSERT_TRUE(owner.open(books));
        ASSERT_TRUE(owner.exec("REVOKE ALL ON Payment FROM " + quoted(desks[0].role)));
        // The default privileges gave more than the owner meant on one table.
        ASSERT_TRUE(owner.exec("REVOKE DELETE ON Product FROM " + byDefault));
        // The views that read a payment table, directly or through other views.
        const QString paymentViews =
            owner.scalar("WITH RECURSIVE reads(view, rel) AS (SELECT w.ev_class, d.refobjid FROM pg_rewrite w "
                         "JOIN pg_depend d ON d.classid = 'pg_rewrite'::regclass AND d.objid = w.oid "
                         "AND d.refclassid = 'pg_class'::regclass UNION SELECT r.view, d.refobjid FROM reads r "
                         "JOIN pg_rewrite w ON w.ev_class = r.rel JOIN pg_depend d ON d.classid = 'pg_rewrite'::regclass "
                         "AND d.objid = w.oid AND d.refclassid = 'pg_class'::regclass) "
                         "SELECT string_agg(DISTINCT r.view::regclass::text, ', ') FROM reads r JOIN pg_class c "
                         "ON c.oid = r.rel WHERE c.relkind = 'r' AND c.relname LIKE 'payment%'")
                .toString();
        ASSERT_TRUE(paymentViews.contains("paymentapply")) << paymentViews.toStdString();
        ASSERT_FALSE(paymentViews.contains("onorder2")) << paymentViews.toStdString();
        ASSERT_TRUE(owner.exec("REVOKE ALL ON " + paymentViews + " FROM " + quoted(desks[1].role)));
    }
    const QList<Login> logins = QList<Login>{{"owner", books.user, "owner-pw"}} + desks;

    // What each login reads of the current books, before any upgrade.
    QMap<QString, QString> before;
    for (const Login& login : logins) {
        SCOPED_TRACE(login.caption.toStdString());
        ASSERT_NO_FATAL_FAILURE(connectAs(login, books.database));
        before[login.role] = shopAsRead(db());
        EXPECT_FALSE(before[login.role].contains(QRegularExpression("product card [^:]* failed")))
            << before[login.role].toStdString();
    }
    windowSession().DbConnection.reset();
    const QString& asTheOwnerReads = before[books.user];
    EXPECT_FALSE(asTheOwnerReads.contains("failed")) << asTheOwnerReads.toStdString();
    for (const Login& desk : desks) {
        for (const QString& line : before[desk.role].split('\n')) {
            if (!line.contains("failed") && !line.startsWith("boxes: ")) {
                EXPECT_TRUE(asTheOwnerReads.contains(line)) << desk.caption.toStdString() << ": " << line.toStdString();
            }
        }
    }

    QStringList earlierViews{"ALTER DEFAULT PRIVILEGES REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC",
                             "ALTER FUNCTION round4(double precision) RENAME TO round4_earlier"};
    for (const QString& view : ViewDefinitions::names())
        earlierViews << "COMMENT ON VIEW " + view + " IS 'made by an earlier version'";
    const struct {
        const char* name;
        QStringList earlier;   // run by the owner on a copy of the books
        const char* change;    // what a desk that may create in the schema may not do (none: only pictures wait)
    } forms[] = {
        {"without the picture table", {"DROP TABLE ImageP"}, nullptr},
        {"without the inventory views", {"DROP VIEW ReorderReport, InvReport, OnOrder2"}, "re-create the views "},
        {"with views from before the rounding, under owner-only functions", earlierViews, "re-create the views "},
    };
    // The schema's objects: name -> kind and owner.
    const auto objects = [](Database& d) {
        QMap<QString, QString> out;
        auto q = d.query("SELECT c.relname, c.relkind::text || ' ' || pg_get_userbyid(c.relowner) FROM pg_class c "
                         "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'v') "
                         "UNION ALL SELECT p.oid::regprocedure::text, 'f ' || pg_get_userbyid(p.proowner) FROM pg_proc p "
                         "WHERE p.pronamespace = current_schema()::regnamespace");
        while (q && q->next())
            out.insert(q->value(0).toString(), q->value(1).toString());
        return out;
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        DbParams copy = books;
        copy.database = unique("zform");
        ASSERT_TRUE(admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 OWNER %3")
                                   .arg(quoted(copy.database), quoted(books.database), quoted(books.user))))
            << admin.errors().value(0).description.toStdString();
        Database owner;
        ASSERT_TRUE(owner.open(copy));
        for (const QString& statement : form.earlier)
            ASSERT_TRUE(owner.exec(statement)) << statement.toStdString();
        const QMap<QString, QString> earlier = objects(owner);

        // A desk that may create in the schema, first, is refused a change
        // the books need; one only the pictures need waits for the owner.
        windowSession().DbConnection.reset();
        EXPECT_EQ(connectAs(socketServer(), copy.database, desks[0].role, desks[0].password), !form.change);
        const QStringList texts = fakeMessages().texts();
        if (form.change) {
            ASSERT_EQ(texts.size(), 2) << texts.join("|").toStdString();
            EXPECT_TRUE(texts[0].contains(QStringLiteral("This version of the program must change the database (")
                                          + form.change))
                << texts[0].toStdString();
            EXPECT_TRUE(texts[0].contains("), and the login \"" + desks[0].role + "\" may not make that change. The "
                                          "database's owner (\"" + books.user + "\") must connect once with this "
                                          "version; nothing was changed."))
                << texts[0].toStdString();
        } else {
            EXPECT_TRUE(texts.isEmpty()) << texts.join("|").toStdString();
        }
        EXPECT_EQ(objects(owner), earlier);

        ASSERT_NO_FATAL_FAILURE(connectAs(logins[0], copy.database));
        const QMap<QString, QString> now = objects(owner);
        QStringList made;
        for (auto o = now.cbegin(); o != now.cend(); ++o)
            if (!earlier.contains(o.key()))
                made << o.key();
        EXPECT_FALSE(made.isEmpty());
        for (const QString& object : made) {
            SCOPED_TRACE(object.toStdString());
            EXPECT_EQ(now[object].mid(2), books.user);
            // No desk holds a right on it that it does not hold on what it
            // shows: on a table any right, on a view that to read it.
            for (const Login& desk : desks) {
                SCOPED_TRACE(desk.caption.toStdString());
                const QString more =
                    now[object].startsWith('f')
                    ? owner.scalar("SELECT CASE WHEN has_function_privilege(?, ?::regprocedure, 'EXECUTE') AND NOT EXISTS "
                                   "(SELECT 1 FROM pg_class c WHERE c.relkind = 'v' AND c.relnamespace = current_schema()::regnamespace "
                                   "AND has_table_privilege(?, c.oid, 'SELECT')) THEN 'EXECUTE' ELSE '' END",
                                   {desk.role, object, desk.role}, "(no answer)").toString()
                    : owner.scalar("WITH shown AS (SELECT 'product'::regclass::oid AS oid WHERE ? = 'imagep' UNION "
                                   "SELECT d.refobjid FROM pg_rewrite w JOIN pg_depend d ON d.classid = 'pg_rewrite'::regclass "
                                   "AND d.objid = w.oid AND d.refclassid = 'pg_class'::regclass AND d.refobjid <> w.ev_class "
                                   "WHERE w.ev_class = to_regclass(?)) "
                                   "SELECT string_agg(p, ' ') FROM unnest(CASE WHEN ? = 'v' THEN ARRAY['SELECT'] ELSE "
                                   "ARRAY['SELECT', 'INSERT', 'UPDATE', 'DELETE', 'TRUNCATE', 'REFERENCES', 'TRIGGER'] END) p "
                                   "WHERE has_table_privilege(?, to_regclass(?), p) "
                                   "AND EXISTS (SELECT 1 FROM shown s WHERE NOT has_table_privilege(?, s.oid, p))",
                                   {object, object, now[object].left(1), desk.role, object, desk.role}, "(no answer)")
                          .toString();
                EXPECT_EQ(more.toStdString(), "") << owner.errors().value(0).description.toStdString();
            }
        }

        // Every login reads what it read before, with the owner's figures.
        for (const Login& login : logins) {
            SCOPED_TRACE(login.caption.toStdString());
            ASSERT_NO_FATAL_FAILURE(connectAs(login, copy.database));
            EXPECT_EQ(shopAsRead(db()).toStdString(), before[login.role].toStdString());
        }
        windowSession().DbConnection.reset();
    }
}

// A desk the administrator keeps away from the products' pictures sees
// nothing of their table, which is there all the same: its connect to
// current books asks for no change, shows no box and changes nothing.
TEST_F(ConnectServer, ADeskKeptFromThePicturesConnectsToCurrentBooksAndChangesNothing)
{
    DbParams books;
    ASSERT_NO_FATAL_FAILURE(makeShopBooks(books));
    const QList<Login> logins = makeDesks(books).mid(1);
    ASSERT_FALSE(HasFatalFailure());
    {
        DbParams p = PgTestServer::adminParams();
        p.database = books.database;
        Database d;
        ASSERT_TRUE(d.open(p));
        for (const Login& login : logins)
            ASSERT_TRUE(d.exec("REVOKE ALL ON ImageP FROM " + quoted(login.role)));
    }
    Database owner;
    ASSERT_TRUE(owner.open(books));
    const auto state = [&] {
        return owner.scalar("SELECT string_agg(c.relname || ':' || c.oid || ':' || coalesce(c.relacl::text, ''), ' ' "
                            "ORDER BY c.relname) || ' ' || (SELECT string_agg(xmin::text || ':' || TaxHead, ',') "
                            "FROM Company) FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace")
            .toString();
    };
    const QString before = state();
    ASSERT_TRUE(before.contains("imagep:")) << before.toStdString();
    const QStringList asTheOwnerReads = invoicesByDate(owner);
    ASSERT_FALSE(asTheOwnerReads.isEmpty() || asTheOwnerReads.contains("(the list failed)"));

    for (const Login& login : logins) {
        SCOPED_TRACE(login.caption.toStdString());
        ASSERT_NO_FATAL_FAILURE(connectAs(login, books.database));
        EXPECT_FALSE(db().scalar("SELECT has_table_privilege('imagep', 'SELECT')").toBool());
        EXPECT_EQ(invoicesByDate(db()), asTheOwnerReads);
        EXPECT_EQ(state(), before);
    }
}

TEST_F(ConnectServer, ThePictureTableIsMadeAtConnectAndNoOrderOfFirstUseLocksALoginOutOfTheProductCard)
{
    const struct {
        const char* name;
        int first;            // the login that connects and opens a product card first
        bool publicCreates;   // every login may create in the schema (so pg_upgrade leaves it up to version 15)
    } cases[] = {{"the owner first", 0, false},
                 {"a desk that may create tables first", 1, false},
                 {"a desk that may not first", 2, false},
                 {"a desk that may create tables as every login may first", 2, true},
                 {"a member of the owner's role first", 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbParams books;
        ASSERT_NO_FATAL_FAILURE(makeShopBooks(books));
        Database owner;
        ASSERT_TRUE(owner.open(books));
        // Books from before the product card kept pictures.
        ASSERT_TRUE(owner.exec("DROP TABLE ImageP"));
        if (c.publicCreates) {
            ASSERT_TRUE(owner.exec("GRANT CREATE ON SCHEMA public TO PUBLIC"));
        }
        QList<Login> logins = makeDesks(books);
        ASSERT_FALSE(HasFatalFailure());
        logins << Login{"member of the owner's role", unique("zpartner"), "desk-pw"};
        ASSERT_TRUE(admin.exec("CREATE ROLE " + quoted(logins[3].role) + " LOGIN PASSWORD 'desk-pw'"));
        ASSERT_TRUE(admin.exec("GRANT " + quoted(books.user) + " TO " + quoted(logins[3].role)));
        const qint32 product = owner.scalar("SELECT min(ProductKey) FROM Product").toInt();

        // Whoever comes first connects; a desk the server lets make no
        // table leaves it to the owner.
        const Login& first = logins[c.first];
        const bool desk = c.first == 1 || c.first == 2;
        ASSERT_NO_FATAL_FAILURE(connectAs(first, books.database));
        EXPECT_EQ(owner.scalar("SELECT to_regclass('imagep') IS NOT NULL").toBool(), !desk);
        if (desk) {
            // Its card opens without a picture, saying why.
            const auto card = openProductCard(db(), product);
            ASSERT_TRUE(card) << fakeMessages().texts().join("|").toStdString();
            EXPECT_FALSE(card->hasPicture());
            const QStringList texts = fakeMessages().texts();
            ASSERT_EQ(texts.size(), 1) << texts.join("|").toStdString();
            EXPECT_TRUE(texts[0].startsWith("The products' pictures wait until the database's owner (\"" + books.user
                                            + "\") connects once with this version"))
                << texts[0].toStdString();
        }

        // Each login in turn opens the card, the one that came first first
        // (the owner after a desk that left the table to it); then the owner
        // keeps a picture of the product, and every login's card shows it.
        QList<Login> order = logins;
        order.move(desk ? 0 : c.first, 0);
        for (const bool withPicture : {false, true}) {
            if (withPicture) {
                ASSERT_TRUE(owner.exec("INSERT INTO ImageP (ProductKey, ImageI) VALUES (?, ?)", {product, testFile::png()}))
                    << owner.errors().value(0).description.toStdString();
            }
            for (const Login& login : order) {
                SCOPED_TRACE(login.caption.toStdString());
                ASSERT_NO_FATAL_FAILURE(connectAs(login, books.database));
                const auto card = openProductCard(db(), product);
                ASSERT_TRUE(card) << fakeMessages().texts().join("|").toStdString();
                EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("|").toStdString();
                EXPECT_EQ(card->hasPicture(), withPicture);
                EXPECT_EQ(card->picture().isNull(), !withPicture);
            }
        }
        // No desk could revoke the others' rights on it or drop it.
        EXPECT_EQ(owner.scalar("SELECT tableowner FROM pg_tables WHERE tablename = 'imagep'").toString(), books.user);
    }
}

// A desk connecting before the owner to books that lack only the picture
// table, or hold the previous version's number, works with its books at
// once: only pictures wait, and the owner's next connect makes them.
TEST_F(ConnectServer, ADeskBeforeTheOwnerWorksWhereOnlyThePicturesOrTheVersionWaitAndTheOwnersConnectMakesThem)
{
    static constexpr DeskRights kReadOnly{"USAGE", "SELECT", "SELECT"};
    const char* const noPictures = "DROP TABLE ImageP";
    const char* const previous = "UPDATE Company SET TaxHead = '1.7.4'";
    const struct {
        const char* name;
        DeskRights rights;
        QStringList earlier;   // run by the owner on the shop's books
        QStringList logged;    // what the desk's connect leaves to the owner, one line each
        const char* storedByDesk;
    } cases[] = {
        {"every right, no picture table", kEveryRight, {noPictures}, {"create the table ImageP"}, "1.7.5"},
        {"reads only, no picture table", kReadOnly, {noPictures}, {"create the table ImageP"}, "1.7.5"},
        {"every right, the previous version", kEveryRight, {previous}, {}, "1.7.5"},
        {"reads only, the previous version", kReadOnly, {previous}, {"store the version 1.7.5 in the table Company"}, "1.7.4"},
        {"reads only, both", kReadOnly, {noPictures, previous},
         {"create the table ImageP", "store the version 1.7.5 in the table Company"}, "1.7.4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbParams books;
        ASSERT_NO_FATAL_FAILURE(makeShopBooks(books));
        Database owner;
        ASSERT_TRUE(owner.open(books));
        for (const QString& statement : c.earlier)
            ASSERT_TRUE(owner.exec(statement)) << statement.toStdString();
        const Login desk{c.name, unique("zdesk"), "desk-pw"};
        ASSERT_NO_FATAL_FAILURE(makeRole(desk.role, desk.password, books.database, c.rights));
        const bool picturesWait = c.earlier.contains(noPictures);
        const auto objects = [&] {
            return owner.scalar("SELECT string_agg(c.relname || ':' || c.oid || ':' || coalesce(c.relacl::text, ''), ' ' "
                                "ORDER BY c.relname) FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace")
                .toString();
        };
        const QString before = objects();
        const QStringList invoices = invoicesByDate(owner);
        ASSERT_FALSE(invoices.isEmpty() || invoices.contains("(the list failed)"));
        const qint32 product = owner.scalar("SELECT min(ProductKey) FROM Product").toInt();

        {
            LogLines log;
            ASSERT_NO_FATAL_FAILURE(connectAs(desk, books.database));
            const QStringList left = log.text().split('\n').filter("left for the owner's connect");
            ASSERT_EQ(left.size(), c.logged.size()) << log.text().toStdString();
            for (int i = 0; i < left.size(); ++i) {
                EXPECT_TRUE(left[i].startsWith("The login may not " + c.logged[i] + "; left for the owner's connect: 42501"))
                    << left[i].toStdString();
            }
        }
        EXPECT_EQ(objects(), before);
        EXPECT_EQ(owner.scalar("SELECT TaxHead FROM Company").toString(), c.storedByDesk);
        // The books are the desk's at once.
        EXPECT_EQ(invoicesByDate(db()), invoices);
        EXPECT_TRUE(opensAnInvoice(db()));
        // The product cards open without a picture, and say once why.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            const auto card = openProductCard(db(), product);
            ASSERT_TRUE(card) << fakeMessages().texts().join("|").toStdString();
            EXPECT_FALSE(card->hasPicture());
        }
        const QStringList said = fakeMessages().texts();
        if (picturesWait) {
            EXPECT_EQ(said, QStringList{"The products' pictures wait until the database's owner (\"" + books.user
                                        + "\") connects once with this version, which makes their table ImageP; the "
                                          "login \"" + desk.role + "\" may not make it, so the product cards show no "
                                          "picture until then."});
        } else {
            EXPECT_TRUE(said.isEmpty()) << said.join("|").toStdString();
        }

        // The owner's next connect makes what waited, as the owner's, with
        // each login's rights on the products.
        ASSERT_NO_FATAL_FAILURE(connectAs(Login{"owner", books.user, "owner-pw"}, books.database));
        EXPECT_EQ(owner.scalar("SELECT TaxHead FROM Company").toString(), "1.7.5");
        EXPECT_EQ(owner.scalar("SELECT tableowner FROM pg_tables WHERE tablename = 'imagep'").toString(), books.user);
        for (const QString& role : {desk.role, books.user, QStringLiteral("public")}) {
            const auto rights = [&](const char* table) {
                return owner.scalar(QStringLiteral("SELECT string_agg(p, ' ') FROM unnest(ARRAY['SELECT', 'INSERT', "
                                                   "'UPDATE', 'DELETE', 'TRUNCATE', 'REFERENCES', 'TRIGGER']) p WHERE "
                                                   "has_table_privilege(?, '%1', p)").arg(table),
                                    {role})
                    .toString();
            };
            EXPECT_EQ(rights("imagep"), rights("product")) << role.toStdString();
        }
        // The desk's next connect shows the card with no word.
        ASSERT_NO_FATAL_FAILURE(connectAs(desk, books.database));
        ASSERT_TRUE(openProductCard(db(), product));
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join("|").toStdString();
        windowSession().DbConnection.reset();
    }
}

// The server ending the connection inside a step only pictures or the
// version need fails the connect: a lost connection is no refusal to go on
// without, and the next connect makes what waited.
TEST_F(ConnectServer, TheConnectionLostInAStepOnlyPicturesOrTheVersionNeedFailsTheConnect)
{
    const struct {
        const char* name;
        const char* earlier;
        QStringList ending;   // made by the administrator: ends the backend that runs the step
        QStringList ended;    // dropped again
    } cases[] = {
        {"making the picture table", "DROP TABLE ImageP",
         {"CREATE FUNCTION zend() RETURNS event_trigger LANGUAGE plpgsql AS "
          "'BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); END'",
          "CREATE EVENT TRIGGER zend ON ddl_command_start EXECUTE FUNCTION zend()"},
         {"DROP EVENT TRIGGER zend", "DROP FUNCTION zend()"}},
        {"storing the version", "UPDATE Company SET TaxHead = '1.7.4'",
         {"CREATE FUNCTION zend() RETURNS trigger LANGUAGE plpgsql AS "
          "'BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END'",
          "CREATE TRIGGER zend BEFORE UPDATE ON Company FOR EACH ROW EXECUTE FUNCTION zend()"},
         {"DROP TRIGGER zend ON Company", "DROP FUNCTION zend()"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbParams books;
        ASSERT_NO_FATAL_FAILURE(makeShopBooks(books));
        const Login desk{c.name, unique("zdesk"), "desk-pw"};
        ASSERT_NO_FATAL_FAILURE(makeRole(desk.role, desk.password, books.database, kEveryRight));
        DbParams asAdmin = PgTestServer::adminParams();
        asAdmin.database = books.database;
        Database administrator;
        ASSERT_TRUE(administrator.open(asAdmin));
        ASSERT_TRUE(administrator.exec(c.earlier));
        for (const QString& statement : c.ending)
            ASSERT_TRUE(administrator.exec(statement)) << administrator.errors().value(0).description.toStdString();

        windowSession().DbConnection.reset();
        LogLines log;
        EXPECT_FALSE(connectAs(socketServer(), books.database, desk.role, desk.password));
        const QStringList texts = fakeMessages().texts();
        ASSERT_EQ(texts.size(), 2) << texts.join("|").toStdString();
        EXPECT_FALSE(texts[0].contains("may not")) << texts[0].toStdString();
        // In plain words, the driver's kept for the log.
        EXPECT_TRUE(texts[0].contains("The connection to the server was lost (the server ended it, or the network "
                                      "failed), so this was not done: nothing of it was stored"))
            << texts[0].toStdString();
        for (const char* driverWords : {"QPSQL", "FATAL", "terminating", "57P01", "not open"}) {
            EXPECT_FALSE(texts[0].contains(QLatin1String(driverWords))) << texts[0].toStdString();
        }
        EXPECT_EQ(texts[1], "Not connect with Database");
        EXPECT_FALSE(log.text().contains("left for the owner's connect")) << log.text().toStdString();
        EXPECT_FALSE(windowSession().DbConnection);

        for (const QString& statement : c.ended)
            ASSERT_TRUE(administrator.exec(statement));
        ASSERT_NO_FATAL_FAILURE(connectAs(Login{"owner", books.user, "owner-pw"}, books.database));
        EXPECT_EQ(administrator.scalar("SELECT TaxHead FROM Company").toString(), "1.7.5");
        EXPECT_TRUE(administrator.scalar("SELECT to_regclass('imagep') IS NOT NULL").toBool());
        windowSession().DbConnection.reset();
    }
}

// A step only pictures or the version need forgives the server's refusal
// of a right alone: a statement timeout or a full disk in it fails the
// connect, as in any other step, and the owner's next connect makes it.
TEST_F(ConnectServer, AStepOnlyPicturesOrTheVersionNeedForgivesOnlyARefusalOfARight)
{
    const struct {
        const char* name;
        const char* earlier;
        const char* returns;
        const char* trigger;   // fails the step through the administrator's zfail()
        const char* dropped;
    } steps[] = {
        {"making the picture table", "DROP TABLE ImageP", "event_trigger",
         "CREATE EVENT TRIGGER zfail ON ddl_command_start EXECUTE FUNCTION zfail()", "DROP EVENT TRIGGER zfail"},
        {"storing the version", "UPDATE Company SET TaxHead = '1.7.4'", "trigger",
         "CREATE TRIGGER zfail BEFORE UPDATE ON Company FOR EACH ROW EXECUTE FUNCTION zfail()",
         "DROP TRIGGER zfail ON Company"},
    };
    const struct {
        const char* name;
        const char* body;
        const char* sqlState;
    } failures[] = {
        {"a statement timeout", "BEGIN PERFORM pg_sleep(5); END", "57014"},
        {"a full disk", "BEGIN RAISE EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = 'disk_full'; END",
         "53100"},
    };
    for (const auto& step : steps) {
        for (const auto& failure : failures) {
            SCOPED_TRACE(std::string(step.name) + ", " + failure.name);
            DbParams books;
            ASSERT_NO_FATAL_FAILURE(makeShopBooks(books));
            const Login desk{"desk", unique("zdesk"), "desk-pw"};
            ASSERT_NO_FATAL_FAILURE(makeRole(desk.role, desk.password, books.database, kEveryRight));
            ASSERT_TRUE(admin.exec("ALTER ROLE " + quoted(desk.role) + " SET statement_timeout = '400ms'"));
            DbParams asAdmin = PgTestServer::adminParams();
            asAdmin.database = books.database;
            Database administrator;
            ASSERT_TRUE(administrator.open(asAdmin));
            ASSERT_TRUE(administrator.exec(step.earlier));
            ASSERT_TRUE(administrator.exec(QStringLiteral("CREATE FUNCTION zfail() RETURNS %1 LANGUAGE plpgsql AS $$%2$$")
                                               .arg(step.returns, failure.body)));
            ASSERT_TRUE(administrator.exec(step.trigger)) << administrator.errors().value(0).description.toStdString();
            const QString stored = administrator.scalar("SELECT TaxHead FROM Company").toString();

            windowSession().DbConnection.reset();
            LogLines log;
            EXPECT_FALSE(connectAs(socketServer(), books.database, desk.role, desk.password));
            const QStringList texts = fakeMessages().texts();
            ASSERT_EQ(texts.size(), 2) << texts.join("|").toStdString();
            EXPECT_TRUE(texts[0].contains(failure.sqlState)) << texts[0].toStdString();
            EXPECT_FALSE(texts[0].contains("may not")) << texts[0].toStdString();
            EXPECT_EQ(texts[1], "Not connect with Database");
            EXPECT_FALSE(log.text().contains("left for the owner's connect")) << log.text().toStdString();
            EXPECT_FALSE(windowSession().DbConnection);
            // Nothing of the upgrade stays.
            EXPECT_EQ(administrator.scalar("SELECT TaxHead FROM Company").toString(), stored);

            ASSERT_TRUE(administrator.exec(step.dropped));
            ASSERT_TRUE(administrator.exec("DROP FUNCTION zfail()"));
            ASSERT_NO_FATAL_FAILURE(connectAs(Login{"owner", books.user, "owner-pw"}, books.database));
            EXPECT_EQ(administrator.scalar("SELECT TaxHead FROM Company").toString(), "1.7.5");
            EXPECT_TRUE(administrator.scalar("SELECT to_regclass('imagep') IS NOT NULL").toBool());
            windowSession().DbConnection.reset();
        }
    }
}

// Rights an administrator set by hand on what the upgrade makes again stay
// as they were set: SELECT on one column of a view, and the rounding's
// EXECUTE taken from every login.
TEST_F(ConnectServer, AColumnGrantOnAViewAndARevokedExecuteOnTheRoundingSurviveTwoReCreations)
{
    DbParams books;
    QString desk;
    Database owner;
    // Stored by a version whose sales report view is outdated.
    ASSERT_NO_FATAL_FAILURE(makeEarlierBooksAndDesk("1.5.3", books, desk, owner));
    const QString reader = unique("zreader");
    ASSERT_NO_FATAL_FAILURE(makeRole(reader, "desk-pw", books.database, kReadAndWrite));
    ASSERT_TRUE(owner.exec("REVOKE ALL ON SalesReport FROM " + quoted(desk)));
    ASSERT_TRUE(owner.exec("GRANT SELECT (storageloc) ON SalesReport TO " + quoted(desk)));
    ASSERT_TRUE(owner.exec("GRANT SELECT (keycode), SELECT (productcode) ON SalesReport TO " + quoted(reader)
                           + " WITH GRANT OPTION"));
    ASSERT_TRUE(owner.exec("REVOKE EXECUTE ON FUNCTION round4(double precision) FROM PUBLIC, " + quoted(desk) + ", "
                           + quoted(reader)));
    const auto rights = [&] {
        return owner
            .scalar("SELECT (SELECT string_agg(t.attname || ' ' || a::text, ', ' ORDER BY t.attname, a::text) "
                    "FROM pg_attribute t, unnest(t.attacl) a WHERE t.attrelid = 'salesreport'::regclass) || ' | ' || "
                    "coalesce((SELECT string_agg(a::text, ', ' ORDER BY a::text) FROM pg_class c, unnest(c.relacl) a "
                    "WHERE c.oid = 'salesreport'::regclass), '') || ' | ' || "
                    "coalesce((SELECT proacl::text FROM pg_proc WHERE oid = 'round4(double precision)'::regprocedure), "
                    "'default')")
            .toString();
    };
    const QString before = rights();
    ASSERT_TRUE(before.contains("storageloc " + desk + "=r/")) << before.toStdString();
    ASSERT_FALSE(before.contains("default")) << before.toStdString();
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        const QString oid = owner.scalar("SELECT 'salesreport'::regclass::oid::text").toString();
        ASSERT_TRUE(owner.exec("UPDATE Company SET TaxHead = '1.5.3'"));
        windowSession().DbConnection.reset();
        ASSERT_TRUE(connectAs(socketServer(), books.database, "postgres", "pw")) << fakeMessages().texts().join("|").toStdString();
        EXPECT_NE(owner.scalar("SELECT 'salesreport'::regclass::oid::text").toString(), oid) << "not re-created";
        EXPECT_EQ(rights().toStdString(), before.toStdString());
    }
    EXPECT_TRUE(owner.scalar("SELECT has_column_privilege(?, 'salesreport', 'storageloc', 'SELECT') AND NOT "
                             "has_table_privilege(?, 'salesreport', 'SELECT')",
                             {desk, desk})
                    .toBool());
    EXPECT_FALSE(owner.scalar("SELECT has_function_privilege(?, 'round4(double precision)', 'EXECUTE')", {reader}).toBool());
}

// The rounding made anew by a member of the owner's role, whose own default
// privileges give every login EXECUTE, gives it only to the views' readers,
// as the owner's hardened defaults say; they read what they read before.
TEST_F(ConnectServer, TheRoundingMadeAnewGivesExecuteOnlyToTheViewsReaders)
{
    DbParams books;
    ASSERT_NO_FATAL_FAILURE(makeShopBooks(books));
    const QList<Login> desks = makeDesks(books).mid(1);
    ASSERT_FALSE(HasFatalFailure());
    const Login member{"member of the owner's role", unique("zpartner"), "desk-pw"};
    ASSERT_TRUE(admin.exec("CREATE ROLE " + quoted(member.role) + " LOGIN PASSWORD 'desk-pw'"));
    ASSERT_TRUE(admin.exec("GRANT " + quoted(books.user) + " TO " + quoted(member.role)));
    // A login that may read no view at all.
    const QString outsider = unique("zoutsider");
    ASSERT_TRUE(admin.exec("CREATE ROLE " + quoted(outsider) + " LOGIN"));

    QMap<QString, QString> before;
    for (const Login& desk : desks) {
        ASSERT_NO_FATAL_FAILURE(connectAs(desk, books.database));
        before[desk.role] = shopAsRead(db());
    }
    windowSession().DbConnection.reset();
    {
        Database owner;
        ASSERT_TRUE(owner.open(books));
        ASSERT_TRUE(owner.exec("ALTER DEFAULT PRIVILEGES REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC"));
        ASSERT_TRUE(owner.exec("ALTER FUNCTION round4(double precision) RENAME TO round4_earlier"));
        for (const QString& view : ViewDefinitions::names())
            ASSERT_TRUE(owner.exec("COMMENT ON VIEW " + view + " IS 'made by an earlier version'"));
    }

    ASSERT_NO_FATAL_FAILURE(connectAs(member, books.database));
    Database owner;
    ASSERT_TRUE(owner.open(books));
    EXPECT_EQ(owner.scalar("SELECT pg_get_userbyid(proowner) FROM pg_proc WHERE oid = 'round4(double precision)'::regprocedure")
                  .toString(),
              books.user);
    EXPECT_EQ(owner.scalar("SELECT count(*) FROM pg_proc p, aclexplode(coalesce(p.proacl, acldefault('f', p.proowner))) a "
                           "WHERE p.oid = 'round4(double precision)'::regprocedure AND a.grantee = 0")
                  .toInt(),
              0);
    EXPECT_FALSE(owner.scalar("SELECT has_function_privilege(?, 'round4(double precision)', 'EXECUTE')", {outsider}).toBool());
    for (const Login& desk : desks) {
        SCOPED_TRACE(desk.caption.toStdString());
        EXPECT_TRUE(owner.scalar("SELECT has_function_privilege(?, 'round4(double precision)', 'EXECUTE')", {desk.role})
                        .toBool());
        ASSERT_NO_FATAL_FAILURE(connectAs(desk, books.database));
        EXPECT_EQ(shopAsRead(db()).toStdString(), before[desk.role].toStdString());
    }
}

// Every statement the server refuses for want of a right reads in the
// clerk's words, with the server's own beside them: a read says what may
// not be read; a change, or anything inside a save, that nothing was saved.
TEST_F(ConnectServer, TheServersRefusalsOfARightReadInTheClerksWords)
{
    DbParams books;
    ASSERT_NO_FATAL_FAILURE(makeShopBooks(books));
    const QString desk = unique("zdesk");
    ASSERT_NO_FATAL_FAILURE(makeRole(desk, "desk-pw", books.database, kReadAndWrite));
    {
        Database owner;
        ASSERT_TRUE(owner.open(books));
        ASSERT_TRUE(owner.exec("REVOKE ALL ON Payment FROM " + quoted(desk)));
        ASSERT_TRUE(owner.exec("REVOKE INSERT, UPDATE, DELETE ON Product FROM " + quoted(desk)));
    }
    const QString saved = ", so nothing was saved and the window keeps what was typed";
    const struct {
        const char* name;
        bool inSave;   // inside a transaction
        const char* sql;
        QString says;
        const char* server;
    } cases[] = {
        {"a list read", false, "SELECT * FROM Payment", "may not read the table payment in this database",
         "permission denied for table payment"},
        {"a read inside a save", true, "SELECT * FROM Payment",
         "may not read the table payment in this database" + saved, "permission denied for table payment"},
        {"a change", false, "UPDATE Product SET Weight = 1",
         "may not change the table product in this database" + saved, "permission denied for table product"},
        {"a change inside a save", true, "INSERT INTO Payment (PaymentNomer) VALUES ('x')",
         "may not change the table payment in this database" + saved, "permission denied for table payment"},
        {"a row lock", false, "SELECT ProductKey FROM Product FOR UPDATE",
         "may not change the table product in this database" + saved, "permission denied for table product"},
        {"a change of what the owner alone may change", true, "ALTER TABLE Product ADD COLUMN Extra integer",
         "may not change the table product in this database" + saved, "must be owner of table product"},
    };
    DbParams asDesk = books;
    asDesk.user = desk;
    Database d;
    ASSERT_TRUE(d.open(asDesk));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.clearErrors();
        if (c.inSave) {
            Transaction t(d);
            ASSERT_TRUE(t.started());
            EXPECT_FALSE(d.exec(c.sql));
        } else {
            EXPECT_FALSE(d.exec(c.sql));
        }
        ASSERT_FALSE(d.errors().isEmpty());
        const DbError& e = d.errors().first();
        EXPECT_EQ(e.number, "42501");
        EXPECT_TRUE(e.description.startsWith("The login \"" + desk + "\" " + c.says
                                             + ". The database's owner can give the login that right (ERROR: "))
            << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(c.server)) << e.description.toStdString();
    }
    // Making a database (New Database, Restore) takes the server's CREATEDB
    // right, which no database's owner gives.
    d.clearErrors();
    EXPECT_FALSE(d.exec("CREATE DATABASE " + quoted(unique("znew"))));
    ASSERT_FALSE(d.errors().isEmpty());
    const QString said = d.errors().first().description;
    EXPECT_TRUE(said.startsWith("The login \"" + desk + "\" may not create databases on this server, so nothing was "
                                "changed. That needs the server's CREATEDB right, which only a server administrator "
                                "can give the login ("))
        << said.toStdString();
    EXPECT_TRUE(said.contains("permission denied to create database")) << said.toStdString();
    EXPECT_FALSE(said.contains("owner can give")) << said.toStdString();
}

}
