#include "../app/enginefixture.h"
#include "reportfixture.h"
#include "reports/reportengine.h"
#include "reports/reportrowsource.h"
#include <QPageSize>

namespace {
class ReportRowSourceTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        reportFixture::createSales(db(), 3);
    }
    QString item(const ReportRowSource& rows, int row) { return rows.value(row, rows.column(QStringLiteral("item"))).toString(); }
};
}

// Fields by name whatever the case the engine returns them in; numbers,
// dates, texts and Nulls come back as stored.
TEST_P(ReportRowSourceTest, FlatRowsKeepTheirValues)
{
    ReportRowSource rows;
    ASSERT_TRUE(rows.read(db(), QStringLiteral("select SaleKey, Location, Item, Amount, Sold from Sales where SaleKey > ? "
                                               "order by SaleKey"),
                          {3}))
        << errorText();
    ASSERT_EQ(rows.rowCount(), 6);
    ASSERT_EQ(rows.groupCount(), 1);
    EXPECT_EQ(rows.groupRows(0).size(), 6u);
    EXPECT_EQ(rows.column(QStringLiteral("AMOUNT")), 3);
    EXPECT_EQ(rows.column(QStringLiteral("location")), 1);
    EXPECT_EQ(rows.column(QStringLiteral("Nothing")), -1);
    EXPECT_EQ(rows.value(0, 1).toString(), QStringLiteral("North"));
    EXPECT_DOUBLE_EQ(rows.number(0, 3), 3.25);
    // North's second row has no amount.
    EXPECT_TRUE(rows.value(1, 3).isNull());
    EXPECT_EQ(rows.number(1, 3), 0);
    EXPECT_EQ(ReportEngine::display(rows.value(0, 4), [] {
                  ReportBox b;
                  b.dateFormat = QStringLiteral("MM.dd.yy");
                  return b;
              }()),
              QStringLiteral("01.02.24"));
    EXPECT_TRUE(rows.value(99, 1).isNull());
    EXPECT_TRUE(rows.value(0, 99).isNull());
}

// Child rows go to their parent's group in the parent's order, keeping the
// child query's order; a parent without rows is a group of its own, a child
// of no listed parent is left out.
TEST_P(ReportRowSourceTest, GroupedRowsAreBucketedByTheirParent)
{
    ReportRowSource rows;
    ASSERT_TRUE(rows.readGrouped(
        db(),
        QStringLiteral("select Location from Sales where Location <> ? union select 'South' as Location order by 1 desc"),
        {QStringLiteral("East")}, QStringLiteral("select * from Sales order by SaleKey desc"), {},
        QStringLiteral("LOCATION")))
        << errorText();
    ASSERT_TRUE(rows.isGrouped());
    ASSERT_EQ(rows.groupCount(), 3);
    EXPECT_EQ(rows.parentValue(0, QStringLiteral("location")).toString(), QStringLiteral("West"));
    EXPECT_EQ(rows.parentValue(1, QStringLiteral("Location")).toString(), QStringLiteral("South"));
    EXPECT_EQ(rows.parentValue(2, QStringLiteral("Location")).toString(), QStringLiteral("North"));
    EXPECT_TRUE(rows.groupRows(1).empty());
    ASSERT_EQ(rows.groupRows(0).size(), 3u);
    ASSERT_EQ(rows.groupRows(2).size(), 3u);
    EXPECT_EQ(item(rows, rows.groupRows(2)[0]), QStringLiteral("Item 003"));
    EXPECT_EQ(item(rows, rows.groupRows(2)[2]), QStringLiteral("Item 001"));

    // Sums per group and over the report, Null as 0; the left-out East rows count nowhere.
    ReportEngine report(reportFixture::salesReport(), std::make_shared<ReportRowSource>(rows),
                        QSizeF(12240, 15840), QDate(2026, 3, 15));
    EXPECT_DOUBLE_EQ(report.sum(QStringLiteral("amount"), 2), 3.25 + 5.75);
    EXPECT_DOUBLE_EQ(report.sum(QStringLiteral("Amount"), 1), 0);
    EXPECT_DOUBLE_EQ(report.sum(QStringLiteral("Amount"), 0), 4.25 + 5.5 + 6.75);
    EXPECT_DOUBLE_EQ(report.sum(QStringLiteral("Amount")), 3.25 + 5.75 + 4.25 + 5.5 + 6.75);
}

// A refused query is reported to the caller with the provider's errors.
TEST_P(ReportRowSourceTest, RefusedQueriesKeepTheirErrors)
{
    ReportRowSource rows;
    EXPECT_FALSE(rows.read(db(), QStringLiteral("select Nothing from Sales")));
    EXPECT_FALSE(db().errors().isEmpty());
    db().clearErrors();
    EXPECT_FALSE(rows.readGrouped(db(), reportFixture::parentSql(), {}, QStringLiteral("select * from Nowhere"), {},
                                  QStringLiteral("Location")));
    EXPECT_FALSE(db().errors().isEmpty());
}

INSTANTIATE_ON_BOTH_ENGINES(ReportRowSourceTest);
