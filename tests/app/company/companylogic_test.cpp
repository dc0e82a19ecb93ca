/*
 * Checks CompanyLogic, the company page's logic, without its window. The tests cover what load()
 * writes into the Company row on its own: the version, two decimals, and blank mail fields filled
 * from the mail client's account. They also cover how save() writes the row and the settings file,
 * and which SaveResult each failure gives. Each test builds the logic through load() on a
 * connection SetUp opens straight on the fixture's database, then reads the outcome beside it
 * through company() and the settings file. BarCode holds the price decimals and DataProvider the
 * amount decimals, as the decimals test shows.
 */
#include "app/company/companylogic.h"
#include "app/core/appstate.h"
#include "app/security/mailpassword.h"
#include "app/db/databaseupgrade.h"
#include "app/settings/settingskeys.h"
#include "companydb.h"
#include "refusewrites.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The page's logic on the session's connection, opened straight on the
// database, where the connect's upgrade has not stamped the version first.
class CompanyLogicTest : public CompanyDbTest {
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        // Stops when the base fixture skipped this engine or failed, so no connection is opened on
        // a database that was never made.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The session's connection is opened here, not by a connect, so no upgrade runs first and
        // the row keeps the version the fixture or the test wrote.
        windowSession().ConnectionString = m_params;
        windowSession().DbConnection = std::make_unique<Database>();
        ASSERT_TRUE(windowSession().DbConnection->open(m_params));
    }
    std::unique_ptr<CompanyLogic> load()
    {
        // Each call makes a fresh logic that reads the row anew. EXPECT rather than ASSERT lets a
        // failed load still return the object, with the provider's error printed.
        auto logic = std::make_unique<CompanyLogic>(windowSession(), appState().iniPath());
        QString error;
        EXPECT_TRUE(logic->load(&error)) << error.toStdString();
        return logic;
    }
};

TEST_P(CompanyLogicTest, ARowWithoutVersionGetsItAndTwoDecimalsAtLoadEvenWhenNothingIsSaved)
{
    // Both blanks count as a missing version: a NULL string and a text of spaces only.
    for (const QVariant& blank : {QVariant(QMetaType(QMetaType::QString)), QVariant(QStringLiteral("  "))}) {
        // BarCode 5 and DataProvider 7 lie inside 0..9 yet still become 2, since a row without a
        // version gets two decimals whatever it holds.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET TaxHead = ?, BarCode = 5, DataProvider = 7, "
                                             "SMTP = 'own.smtp'"),
                              {blank}));
        setMailDefaults(QStringLiteral("client.smtp"), QStringLiteral("me@client"));
        {
            auto logic = load();
            // What load writes is no edit: needSave stays false, and the block ends the logic
            // without a save.
            EXPECT_FALSE(logic->needSave());
            EXPECT_EQ(logic->priceDecimals(), 2);
        } // closed without a save
        // The version, the decimals and the mail default were written by load alone.
        EXPECT_EQ(company("TaxHead").toString(), DatabaseUpgrade::versionText());
        EXPECT_EQ(company("BarCode").toInt(), 2);
        EXPECT_EQ(company("DataProvider").toInt(), 2);
        // Only what is blank takes a default.
        EXPECT_EQ(company("SMTP").toString(), QStringLiteral("own.smtp"));
        EXPECT_EQ(company("Email").toString(), QStringLiteral("me@client"));
        EXPECT_EQ(windowSession().OwnCompanyEmail, QStringLiteral("me@client"));
        // Empties Email again so the second blank starts from a row whose Email is blank too.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET Email = NULL")));
    }
}

TEST_P(CompanyLogicTest, BlankMailSettingsStayBlankWithoutDefaults)
{
    auto logic = load();
    // The fixture cleared the mail defaults, so nothing is offered and the blank columns stay
    // NULL.
    EXPECT_FALSE(logic->defaultsAvailable());
    EXPECT_TRUE(company("SMTP").isNull());
    EXPECT_TRUE(company("Email").isNull());
}

TEST_P(CompanyLogicTest, AnEmptyTableGivesANewRowThatOnlySaveWrites)
{
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Company")));
    setMailDefaults(QStringLiteral("client.smtp"), QStringLiteral("me@client"));
    {
        auto logic = load();
        EXPECT_TRUE(logic->isNewRow());
        EXPECT_EQ(logic->priceDecimals(), 2);
        EXPECT_EQ(logic->amountDecimals(), 2);
        EXPECT_EQ(logic->text(QStringLiteral("CompanyNomer")), QStringLiteral("01"));
        EXPECT_EQ(logic->text(QStringLiteral("SMTP")), QStringLiteral("client.smtp"));
        for (const char* zero : {"DefaultEmail", "TaxInv", "TaxPO"})
            EXPECT_EQ(logic->value(QLatin1String(zero)), QVariant(0)) << zero;
        // The new row lives only in the logic: neither load nor the logic's end inserts it.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Company")).toInt(), 0);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Company")).toInt(), 0);

    auto logic = load();
    logic->setValue(QStringLiteral("CompanyName"), QStringLiteral("New Shop"));
    // Only save inserts the row, with the defaults it was shown with.
    ASSERT_EQ(logic->save(), CompanyLogic::SaveResult::Saved);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Company")).toInt(), 1);
    EXPECT_EQ(company("CompanyNomer").toString(), QStringLiteral("01"));
    EXPECT_EQ(company("BarCode").toInt(), 2);
    EXPECT_EQ(company("TaxInv").toInt(), 0);
    EXPECT_EQ(windowSession().OwnCompanyName, QStringLiteral("New Shop"));
}

TEST_P(CompanyLogicTest, DecimalsTakeZeroToNineOnly)
{
    auto logic = load();
    // -1, 10 and 99 each fall outside 0..9 and are refused without marking the page changed.
    for (int n : {-1, 10, 99})
        EXPECT_FALSE(logic->setPriceDecimals(n)) << n;
    EXPECT_FALSE(logic->needSave());
    EXPECT_TRUE(logic->setPriceDecimals(0));
    EXPECT_TRUE(logic->setAmountDecimals(9));
    ASSERT_EQ(logic->save(), CompanyLogic::SaveResult::Saved);
    EXPECT_EQ(company("BarCode").toInt(), 0);
    EXPECT_EQ(company("DataProvider").toInt(), 9);
    // A stored number outside the range shows as no choice.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET BarCode = 12")));
    // 12 is above 9, so the logic reports -1, no choice.
    EXPECT_EQ(load()->priceDecimals(), -1);
}

TEST_P(CompanyLogicTest, MailPasswordIsStoredProtectedAndKeptWhenLeftEmpty)
{
    auto logic = load();
    logic->setMailPassword(QStringLiteral("p@ss"));
    ASSERT_EQ(logic->save(), CompanyLogic::SaveResult::Saved);
    // The mail password lives in the Type column, kept with an enc: prefix and not as typed.
    const QString stored = company("Type").toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("enc:")));
    EXPECT_FALSE(stored.contains(QStringLiteral("p@ss")));
    EXPECT_EQ(MailPassword::recover(stored), QStringLiteral("p@ss"));

    logic = load();
    logic->setValue(QStringLiteral("Phone1"), QStringLiteral("555"));
    ASSERT_EQ(logic->save(), CompanyLogic::SaveResult::Saved);
    // A save with no password typed leaves the stored text exactly as it was.
    EXPECT_EQ(company("Type").toString(), stored);

    // A password the cipher cannot hold is refused and nothing is written.
    logic = load();
    logic->setValue(QStringLiteral("Phone1"), QStringLiteral("777"));
    // Holds characters the cipher cannot take. The Phone1 edit made beside it is not written
    // either.
    logic->setMailPassword(QStringLiteral("密码"));
    EXPECT_EQ(logic->save(), CompanyLogic::SaveResult::Refused);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_TRUE(fakeMessages().shown[0].text.startsWith(QStringLiteral("The mail server password cannot be stored")));
    EXPECT_EQ(company("Phone1").toString(), QStringLiteral("555"));
    EXPECT_EQ(company("Type").toString(), stored);
}

TEST_P(CompanyLogicTest, AFailedSaveKeepsTheDatabaseAndTheEdits)
{
    auto logic = load();
    // refuseWrites makes the engine reject writes to Company; its error, which carries "writes
    // refused", is what the message shows.
    ASSERT_TRUE(refuseWrites(db(), QStringLiteral("Company"))) << errorText();
    logic->setValue(QStringLiteral("CompanyName"), QStringLiteral("Renamed"));
    logic->setHidePayment(true);
    EXPECT_EQ(logic->save(), CompanyLogic::SaveResult::Failed);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("writes refused")));
    EXPECT_EQ(company("CompanyName").toString(), QStringLiteral("Demo Trade"));
    // The edits stay in the logic, so the user can retry.
    EXPECT_EQ(logic->text(QStringLiteral("CompanyName")), QStringLiteral("Renamed"));
    // Nothing of the save reached the settings either.
    EXPECT_EQ(Ini::HidePayment().read(appState().iniPath()), QStringLiteral("0"));
}

TEST_P(CompanyLogicTest, ASettingsFileThatCannotBeWrittenGetsAMessageAndTheRowStaysSaved)
{
    auto logic = load();
    // A folder where the settings file should be: no write can replace it.
    QFile::remove(appState().iniPath());
    ASSERT_TRUE(QDir().mkpath(appState().iniPath()));
    logic->setValue(QStringLiteral("Phone1"), QStringLiteral("555"));
    logic->setCalcCost(false);
    // The row is written and Saved returned even though the settings write fails; the message
    // names the path.
    EXPECT_EQ(logic->save(), CompanyLogic::SaveResult::Saved);
    EXPECT_EQ(fakeMessages().texts(),
              QStringList{QStringLiteral("The settings file %1 cannot be written.").arg(appState().iniPath())});
    EXPECT_EQ(company("Phone1").toString(), QStringLiteral("555"));
}

// The program closes the shared connection (New Database, Backup, Restore,
// Connect) and may open another in its place while the page is loaded: the
// row read on the old one is saved nowhere, and the page is told so.
TEST_P(CompanyLogicTest, ASaveAfterItsConnectionWasClosedOrReplacedWritesNothingAndSaysSo)
{
    // "closed" leaves no connection. "replaced" opens a new one on the same database, which still
    // counts as closed for a logic loaded on the old one.
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "replaced" : "closed");
        // Cleared each pass so only this pass's message is checked.
        fakeMessages().shown.clear();
        // Each pass loads on its own fresh connection, as the pass before left none.
        windowSession().DbConnection = std::make_unique<Database>();
        ASSERT_TRUE(windowSession().DbConnection->open(m_params));
        auto logic = load();
        logic->setValue(QStringLiteral("CompanyName"), QStringLiteral("Renamed"));
        logic->setHidePayment(true);
        windowSession().DbConnection.reset();
        if (reopened) {
            windowSession().DbConnection = std::make_unique<Database>();
            ASSERT_TRUE(windowSession().DbConnection->open(m_params));
        }
        EXPECT_EQ(logic->save(), CompanyLogic::SaveResult::Closed);
        EXPECT_EQ(fakeMessages().texts(), QStringList{CompanyLogic::closedText()});
        EXPECT_EQ(company("CompanyName").toString(), QStringLiteral("Demo Trade"));
        EXPECT_EQ(Ini::HidePayment().read(appState().iniPath()), QStringLiteral("0"));
    }

    // Loaded without a database: said, nothing read.
    windowSession().DbConnection.reset();
    CompanyLogic logic(windowSession(), appState().iniPath());
    QString error;
    // With no connection, load fails and names why.
    EXPECT_FALSE(logic.load(&error));
    EXPECT_EQ(error, QStringLiteral("No database is open."));
    // A logic that never loaded also answers Closed.
    EXPECT_EQ(logic.save(), CompanyLogic::SaveResult::Closed);
}

INSTANTIATE_ON_BOTH_ENGINES(CompanyLogicTest);
