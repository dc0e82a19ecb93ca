/*
 * Runs the statement data path on both engines against StatementFixture's rows. It checks
 * SqlStatementDataSource's balances and rows for both party kinds, the order of rows that share a
 * day, and the full statement laid out through PreviewEngine. Laid-out rows are recovered by
 * grouping texts with an identical top on page 1 and reading them left to right. SetUp installs
 * the layout after pointing the data folder at a temporary one.
 */
#include "../app/enginefixture.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "fakes.h"
#include "layouttestsupport.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/sqlstatementdatasource.h"
#include "printing/layouts/statementlayout.h"
#include "printing/previewengine.h"
#include "previewtestsupport.h"
#include "statementfixture.h"
#include <algorithm>

namespace {

// The non-empty texts of page 1 at a top, from left to right.
QStringList rowAt(const DisplayList& list, float top)
{
    // Only exact top equality groups a row, and blank texts are skipped. The stable sort keeps
    // list order for texts with the same left.
    QList<const TextItem*> items;
    for (const TextItem& t : list.texts())
        if (t.Page == 1 && t.Top == top && !t.Text.trimmed().isEmpty())
            items << &t;
    std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->Left < b->Left; });
    QStringList out;
    for (const TextItem* t : items)
        out << t->Text;
    return out;
}

// The row of the text: every text at its top.
QStringList rowOf(const DisplayList& list, const QString& text, int nth = 0)
{
    // nth counts down on each match, so nth = 1 returns the row of the second occurrence.
    for (const TextItem& t : list.texts())
        if (t.Text == text && nth-- == 0)
            return rowAt(list, t.Top);
    // The marker names the missing text, so a failed expectation shows what was not found.
    return {QStringLiteral("<no %1>").arg(text)};
}

}

class StatementDataTest : public ViewsEngineTest {
protected:
    void SetUp() override
    {
        ViewsEngineTest::SetUp();
        // When the base setup skipped or failed fatally, nothing else is prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        appState().DataFolder = data.path();
        StatementLayout::install();
    }

    // Lays out the fixture party over the fixture period as a one-key batch, runs the engine to
    // the end and copies its display list. It returns the keys that failed as strings, so an empty
    // list means the statement was laid out.
    QStringList layOut(const StatementFixture::Party& party, DisplayList& out)
    {
        PreviewBatch b;
        b.iniPath = appState().iniPath();
        b.kind = QString::fromLatin1(party.kind);
        b.keys = {StatementFixture::partyKey};
        b.dateFrom = StatementFixture::from;
        b.dateTo = StatementFixture::to;
        PreviewEngine e(b, &db(), windowSession().formats(), letterTarget());
        e.finish();
        out = e.list();
        QStringList failed;
        for (qint32 k : e.failedKeys())
            failed << QString::number(k);
        return failed;
    }

    Fakes fakes;
    TempDataFolder data;
};

// The fixture's sums, rows and paid amounts on both engines and for both kinds.
TEST_P(StatementDataTest, ReadsBalancesDocumentsAndPayments)
{
    for (const StatementFixture::Party& party : StatementFixture::parties()) {
        SCOPED_TRACE(party.kind);
        ASSERT_NO_FATAL_FAILURE(StatementFixture::insert(db(), party));
        const QString kind = QString::fromLatin1(party.kind);
        SqlStatementDataSource source(db());
        const qint64 key = StatementFixture::partyKey;
        // Before 2024-02-01 only N1 (100) and P1 (50) count.
        EXPECT_EQ(source.documentsBefore(kind, key, StatementFixture::from), 100);
        EXPECT_EQ(source.paymentsBefore(kind, key, StatementFixture::from), 50);
        // "Before" excludes its day, so the day after the period end includes N3, which is stored
        // at 10:30 on 2024-03-31. That gives 100 + 200 + 300 = 600 and 50 + 120 = 170, while N4 of
        // 2024-04-01 stays out.
        const QDate end = StatementFixture::to.addDays(1);
        EXPECT_EQ(source.documentsBefore(kind, key, end), 600);
        EXPECT_EQ(source.paymentsBefore(kind, key, end), 170);
        // A party with no documents sums to 0, not to nothing.
        EXPECT_EQ(source.documentsBefore(kind, 99, end), 0); // no rows count 0

        const StatementPeriod period{key, StatementFixture::from, StatementFixture::to};
        for (int round = 0; round < 2; ++round) { // prepared once, bound again
            const auto documents = source.documents(kind, period);
            ASSERT_TRUE(documents) << errorText();
            ASSERT_EQ(documents->size(), 2u);
            EXPECT_EQ((*documents)[0].value("InvNomer").toString(), "N2");
            // 120 is N2's two application rows added together: 70 + 50.
            EXPECT_EQ((*documents)[0].value("Paid").toDouble(), 120);
            EXPECT_EQ((*documents)[0].value("Notes").toString(), "first of February");
            EXPECT_EQ((*documents)[1].value("InvNomer").toString(), "N3"); // stored with a time of day
            // The only application with N3's key belongs to the other document kind. It is
            // excluded, so Paid is null instead of 0.
            EXPECT_TRUE((*documents)[1].value("Paid").isNull());
            EXPECT_EQ((*documents)[1].value("Total").toDouble(), 300);
        }
        // P1 is before the period and P3 belongs to the other party, so only P2 remains.
        const auto payments = source.payments(kind, period);
        ASSERT_TRUE(payments) << errorText();
        ASSERT_EQ(payments->size(), 1u);
        EXPECT_EQ((*payments)[0].value("PaymentNomer").toString(), "P2");
        EXPECT_EQ((*payments)[0].value("Total").toDouble(), 120);
        EXPECT_EQ((*payments)[0].value("Comments").toString(), "by cheque");
        EXPECT_EQ(source.company().value("CompanyName").toString(), "Own Co");
    }
}

// Rows of the same day come by number, whatever the order they were stored in.
TEST_P(StatementDataTest, RowsOfADayComeByNumber)
{
    const StatementFixture::Party& party = StatementFixture::parties()[0];
    ASSERT_NO_FATAL_FAILURE(StatementFixture::insert(db(), party));
    // Two more documents on N2's day; N2b is inserted first and with the smaller key, so key or
    // insertion order would put it before N2a.
    for (const auto& [key, number] : {std::pair{20, "N2b"}, std::pair{21, "N2a"}})
        ASSERT_TRUE(db().exec("insert into Invoice (InvKey, InvNomer, Customer, Date, Total) values (?, ?, ?, ?, 1)",
                              {key, QString::fromLatin1(number), StatementFixture::partyKey, QDate(2024, 2, 1)}))
            << errorText();
    SqlStatementDataSource source(db());
    const auto rows = source.documents("Customer", {StatementFixture::partyKey, StatementFixture::from,
                                                    StatementFixture::to});
    ASSERT_TRUE(rows);
    QStringList numbers;
    for (const QSqlRecord& r : *rows)
        numbers << r.value("InvNomer").toString();
    EXPECT_EQ(numbers, (QStringList{"N2", "N2a", "N2b", "N3"}));
}

// The whole statement through the preview's load.
TEST_P(StatementDataTest, TheStatementShowsTheFixturesFigures)
{
    // Each pass ends by clearing every table, because both kinds share Company and a second
    // company row would otherwise be added.
    for (const StatementFixture::Party& party : StatementFixture::parties()) {
        SCOPED_TRACE(party.kind);
        ASSERT_NO_FATAL_FAILURE(StatementFixture::insert(db(), party));
        DisplayList list;
        EXPECT_EQ(layOut(party, list), QStringList());
        // The opening balance is 100 − 50 = 50, and the current balance is 600 − 170 = 430.
        EXPECT_EQ(rowOf(list, "Begining balance:"), (QStringList{"Begining balance:", "50.00"}));
        EXPECT_EQ(rowOf(list, "Current balance:"), (QStringList{"Current balance:", "430.00"}));
        EXPECT_EQ(rowOf(list, QString::fromLatin1(party.numberHead)).value(1), party.numberHead);
        const QStringList n2 = rowOf(list, "N2");
        // mid(1) drops the date cell. The remaining cells are N2's total 200, paid 120 and balance
        // 80.
        EXPECT_EQ(n2.mid(1), (QStringList{"N2", "first of February", "200.00", "120.00", "80.00"}));
        // N3's null Paid prints as 0.00, which leaves the whole 300 due.
        EXPECT_EQ(rowOf(list, "N3"), (QStringList{LayoutText::asDate(QDate(2024, 3, 31)), "N3", "300.00", "0.00",
                                                   "300.00"}));
        // The second "Total" is the documents' totals row: 200 + 300 = 500, 120 paid and 380 due.
        EXPECT_EQ(rowOf(list, "Total", 1), (QStringList{"Total", "500.00", "120.00", "380.00"}));
        EXPECT_EQ(rowOf(list, "P2").mid(1), (QStringList{"P2", "by cheque", "120.00", "120.00", "0.00"}));
        // The fourth "Total" is the payments' totals row, holding P2's 120 alone.
        EXPECT_EQ(rowOf(list, "Total", 3), (QStringList{"Total", "120.00", "120.00", "0.00"}));
        // The party line is a single text, so its row contains nothing else.
        EXPECT_EQ(rowOf(list, QStringLiteral("%1 :  %2   Acme").arg(party.kind, "C001")).size(), 1);
        StatementFixture::clear(db());
    }
}

INSTANTIATE_ON_BOTH_ENGINES(StatementDataTest);
