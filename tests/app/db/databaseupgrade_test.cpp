#include "app/db/database.h"
#include "app/db/databaseupgrade.h"
#include "app/db/databaseviews.h"
#include "app/db/databaseschema.h"
#include "companytable.h"
#include "testenv.h"
#include <QSettings>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A null QVariant that still carries the QString type, so that binding it stores NULL in a text
// column.
QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }

// Records which views the upgrade asks for and runs a scripted action.
class RecordingViews : public DatabaseViews {
public:
    bool createMissingOrOutdated(Database& db, const QStringList& outdated) override
    {
        calls << outdated;
        // Without a scripted action it reports success and leaves the database untouched.
        return action ? action(db) : true;
    }
    QList<QStringList> calls;
    std::function<bool(Database&)> action;
};

const QStringList kStep1 = {"PaymentApply", "PaymentAppVen", "ReceivListReport", "ReceivReport"};
const QStringList kStep4 = {"SalesReport"};
const QStringList kProbed = {"ReceivbyPO", "POrderPay", "OnOrder2", "InvReport"};

class Upgrade : public ::testing::TestWithParam<DbEngine> {
protected:
    void SetUp() override
    {
        DbParams p;
        if (GetParam() == DbEngine::Postgres) {
            REQUIRE_PG();
            p = PgTestServer::createDatabase(QStringLiteral("zup"));
        } else {
            p.file = dir.filePath("up.sqlite");
            // SQLite gets the Company table when the file is created. PostgreSQL gets it only
            // after the connection opens, below.
            ASSERT_TRUE(CompanyTable::createSqliteFile(p.file));
        }
        ASSERT_TRUE(db.open(p));
        if (GetParam() == DbEngine::Postgres) {
            ASSERT_TRUE(CompanyTable::create(db));
        }
    }
    bool pg() const { return GetParam() == DbEngine::Postgres; }
    bool run(DatabaseViews& views) { return DatabaseUpgrade(db, views).run(); }
    QVariant value(const QString& sql) { return db.scalar(sql); }
    // A version write that the database refuses while Guard.refuse is 1.
    void guardCompany()
    {
        ASSERT_TRUE(db.exec("CREATE TABLE Guard (refuse integer)"));
        ASSERT_TRUE(db.exec("INSERT INTO Guard VALUES (1)"));
        if (pg()) {
            ASSERT_TRUE(db.exec("CREATE FUNCTION company_guard() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                "BEGIN IF (SELECT refuse FROM Guard) = 1 THEN "
                                "RAISE EXCEPTION 'version write refused'; END IF; RETURN NEW; END $$"));
            ASSERT_TRUE(db.exec("CREATE TRIGGER company_guard BEFORE UPDATE ON Company "
                                "FOR EACH ROW EXECUTE FUNCTION company_guard()"));
        } else {
            ASSERT_TRUE(db.exec("CREATE TRIGGER company_guard BEFORE UPDATE ON Company "
                                "WHEN (SELECT refuse FROM Guard) = 1 "
                                "BEGIN SELECT RAISE(ABORT, 'version write refused'); END"));
        }
    }
    // Everything a second upgrade could touch: the row, the views and the
    // engine's own change counters.
    QStringList fingerprint()
    {
        QStringList out;
        auto q = db.query("SELECT * FROM Company ORDER BY CompanyKey");
        while (q && q->next()) {
            for (int i = 0; i < q->record().count(); ++i)
                out << q->value(i).toString();
        }
        if (pg()) {
            // xmin changes whenever a row version is rewritten, even if the values stay the same.
            out << value("SELECT string_agg(xmin::text, ',') FROM Company").toString();
            auto v = db.query("SELECT viewname, definition FROM pg_views WHERE schemaname = current_schema() "
                              "ORDER BY viewname");
            while (v && v->next())
                out << v->value(0).toString() << v->value(1).toString();
        } else {
            // total_changes counts the rows this connection has modified, and schema_version rises
            // on any DDL. Together they expose silent rewrites and view recreation.
            out << value("SELECT total_changes()").toString() << value("PRAGMA schema_version").toString();
            auto v = db.query("SELECT name, sql FROM sqlite_master ORDER BY name");
            while (v && v->next())
                out << v->value(0).toString() << v->value(1).toString();
        }
        return out;
    }

    QTemporaryDir dir;
    Database db;
};

TEST_P(Upgrade, AnEmptyCompanyTableGetsTheRowWithTheMailDefaultsAndTheVersion)
{
    // Seeds the SMTP server and clears the email address in native user settings, which the
    // upgrade reads to fill a new row's mail fields.
    QSettings registry(QSettings::NativeFormat, QSettings::UserScope, "Zorvel Inventory System", "Registry");
    const QString account = "HKEY_CURRENT_USER/Software/Microsoft/Internet Account Manager/Accounts/00000001/";
    registry.setValue(account + "SMTP Server", "smtp.mail.test");
    registry.remove(account + "SMTP Email Address");
    registry.sync();

    RecordingViews views;
    ASSERT_TRUE(run(views)) << db.errors().value(0).description.toStdString();
    registry.remove("HKEY_CURRENT_USER");
    registry.sync();

    EXPECT_EQ(value("SELECT count(*) FROM Company").toInt(), 1);
    auto q = db.query("SELECT CompanyNomer, BarCode, DataProvider, SMTP, Email, TaxHead FROM Company");
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toString(), "01");
    EXPECT_EQ(q->value(1).toInt(), 2);
    EXPECT_EQ(q->value(2).toInt(), 2);
    EXPECT_EQ(q->value(3).toString(), "smtp.mail.test");
    // The address was removed from the settings, so the column stays NULL rather than empty.
    EXPECT_TRUE(q->value(4).isNull());
    EXPECT_EQ(q->value(5).toString(), "1.7.5");
    ASSERT_EQ(views.calls.size(), 1);
    EXPECT_EQ(views.calls[0], kProbed);   // a new row is current: no version step runs
}

TEST_P(Upgrade, TheStoredVersionDecidesWhichViewsAreRecreated)
{
    ASSERT_TRUE(CompanyTable::insert(db, {{"CompanyName", "V"}}));
    // With ReceivbyPO and OnOrder2 present, the upgrade requests no probed views. Once both are
    // dropped at the end of the test, it asks for all four names in kProbed.
    ASSERT_TRUE(db.exec("CREATE VIEW ReceivbyPO AS SELECT 1 AS x"));
    ASSERT_TRUE(db.exec("CREATE VIEW OnOrder2 AS SELECT 1 AS x"));
    const struct {
        QVariant stored;
        QStringList expected;
    } cases[] = {
        {nullText(), kStep1 + kStep4},
        {"  ", kStep1 + kStep4},
        {"1.5", kStep1 + kStep4},   // one point only: minor and revision stay 0
        {"junk", kStep1 + kStep4},
        {"1.1.9", kStep1},
        {"1.5.3", kStep4},
        {"1.5.4", {}},
        {"1.7.5", {}},
        {"2.0.0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        ASSERT_TRUE(db.exec("UPDATE Company SET TaxHead = ?", {c.stored}));
        RecordingViews views;
        ASSERT_TRUE(run(views));
        ASSERT_EQ(views.calls.size(), 1);
        EXPECT_EQ(views.calls[0], c.expected);
        // Every case rewrites the version to 1.7.5, including 2.0.0. The next iteration therefore
        // overwrites it first.
        EXPECT_EQ(value("SELECT TaxHead FROM Company").toString(), "1.7.5");
    }

    ASSERT_TRUE(db.exec("DROP VIEW ReceivbyPO"));
    ASSERT_TRUE(db.exec("DROP VIEW OnOrder2"));
    RecordingViews views;
    ASSERT_TRUE(run(views));
    EXPECT_EQ(views.calls.value(0), kProbed);
}

TEST_P(Upgrade, RunningItTwiceChangesNothingTheSecondTime)
{
    ASSERT_TRUE(CompanyTable::insert(db, {{"CompanyName", "Twice"}, {"TaxHead", nullText()}}));
    const QStringList before = fingerprint();
    DatabaseViews views;
    ASSERT_TRUE(run(views));
    const QStringList once = fingerprint();
    // A NULL TaxHead forces the version steps, so the first run must change something.
    EXPECT_NE(once, before);
    ASSERT_TRUE(run(views));
    EXPECT_EQ(fingerprint(), once);
}

TEST_P(Upgrade, AFailedViewLeavesNoRowAndNoViewBehind)
{
    RecordingViews views;
    // Replaces PaymentApply and then fails on a syntax error, so the test can check that both the
    // new view and the inserted row are rolled back together.
    views.action = [](Database& d) {
        return d.exec("DROP VIEW IF EXISTS PaymentApply") && d.exec("CREATE VIEW PaymentApply AS SELECT 1 AS x")
            && d.exec("CREATE VIEW Broken AS SELEC 1");
    };
    EXPECT_FALSE(run(views));
    EXPECT_FALSE(db.errors().isEmpty());
    EXPECT_EQ(value("SELECT count(*) FROM Company").toInt(), 0);
    // The lowercase name still finds the view, so the lookup ignores case.
    EXPECT_FALSE(DatabaseSchema::ViewExists("paymentapply", db));
}

TEST_P(Upgrade, ARefusedVersionWriteUndoesTheViewsAndTheNextRunUpgrades)
{
    ASSERT_TRUE(CompanyTable::insert(db, {{"CompanyName", "Old"}, {"TaxHead", nullText()}}));
    guardCompany();
    RecordingViews views;
    views.action = [](Database& d) {
        return d.exec("DROP VIEW IF EXISTS PaymentApply") && d.exec("CREATE VIEW PaymentApply AS SELECT 1 AS x");
    };
    EXPECT_FALSE(run(views));
    ASSERT_FALSE(db.errors().isEmpty());
    // The trigger's message must be the last recorded error, which shows that the failure came
    // from the version write and not from building the views.
    EXPECT_TRUE(db.errors().last().description.contains("version write refused"));
    EXPECT_FALSE(DatabaseSchema::ViewExists("PaymentApply", db));
    EXPECT_TRUE(value("SELECT TaxHead FROM Company").isNull());

    // Errors accumulate across runs, so they are cleared before the retry.
    db.clearErrors();
    ASSERT_TRUE(db.exec("UPDATE Guard SET refuse = 0"));
    EXPECT_TRUE(run(views));
    EXPECT_TRUE(DatabaseSchema::ViewExists("PaymentApply", db));
    // TableExists counts views as well and matches the name regardless of case. Company is a
    // table, not a view.
    EXPECT_TRUE(DatabaseSchema::TableExists("PAYMENTAPPLY", db));
    EXPECT_TRUE(DatabaseSchema::TableExists("company", db));
    EXPECT_FALSE(DatabaseSchema::ViewExists("Company", db));
    EXPECT_EQ(value("SELECT TaxHead FROM Company").toString(), "1.7.5");
}

// Names each instance after its engine so that the test output shows which database failed.
INSTANTIATE_TEST_SUITE_P(Engines, Upgrade, ::testing::Values(DbEngine::Sqlite, DbEngine::Postgres),
                         [](const auto& info) {
                             return std::string(info.param == DbEngine::Sqlite ? "SQLite" : "PostgreSQL");
                         });

}
