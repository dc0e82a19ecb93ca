/*
 * Runs table-driven cases through ReportQuery. Each case fills report rows with a caption, an
 * operator and one or two values, sets the group and sort rows, and then checks the query's
 * description and the product codes it returns in each group. The fixture supplies the shop
 * database and the emptyRows and setRow helpers, and the suite runs on both engines. A second test
 * reads the rows statement directly to check that typed values become bind parameters and are not
 * spliced into the SQL text.
 */
#include "reportdb.h"
#include "reports/reportquery.h"

namespace {

// An empty subclass, so the parameterised tests get their own fixture name over ReportDbTest.
class ReportQueryTest : public ReportDbTest {};

// One report row to fill: its index, the field caption, the operator text and the values; the
// second value is set only in some From cases.
struct RowSetting {
    int row;
    const char* caption;
    const char* op;
    const char* first;
    const char* second;
};

struct QueryCase {
    const char* name;
    std::vector<RowSetting> rows;
    // Index of the row whose field groups the result, or -1 for none; groupOnNothingIsNoGroup
    // names row 3, which is never filled, and expects one unnamed group.
    int group;
    // Index of the row whose field sorts the rows, or -1 for none.
    int sort;
    // Product codes per group, in order ("" for a Null group value); one
    // group without name when not grouped.
    std::vector<std::pair<const char*, std::vector<const char*>>> groups;
    // Expected description: each filtering row as caption, operator and value followed by "; ",
    // and empty when no row filters.
    const char* description;
    bool ordered;   // the order of the codes counts
};

// Every case works over the same five products listed in "nothing". Text values are echoed in
// quotes, numbers bare and Like patterns unquoted. Dates keep two year digits only where they read
// back in the same century. Letters in a number field count as 0 (numberOfLetters), and so does a
// blank upper bound, so "5 to 0" matches nothing. A blank "=" date drops the row entirely. The
// group value comes back as stored ("A" for a filter on 'a'), and a Null group comes first as "".
const QueryCase cases[] = {
    {"nothing", {}, -1, -1, {{"", {"apple", "Bolt", "CLIP", "drill", "Zeta"}}}, "", false},
    {"equalsWithApostrophe", {{0, "Product Description", "=", "It's Here", ""}}, -1, -1, {{"", {"CLIP"}}},
     "Product Description = 'It's Here'; ", false},
    {"equalsIgnoresCase", {{0, "Product Description", "=", "IT'S HERE", ""}}, -1, -1, {{"", {"CLIP"}}},
     "Product Description = 'IT'S HERE'; ", false},
    {"injectionIsText", {{0, "Product Code", "=", "x' OR '1'='1", ""}}, -1, -1, {{"", {}}},
     "Product Code = 'x' OR '1'='1'; ", false},
    {"numberOfLetters", {{3, "Sales Price", ">", "abc", ""}}, -1, -1, {{"", {"apple", "Bolt", "drill", "Zeta"}}},
     "Sales Price > 0; ", false},
    {"dateRangeBlank", {{2, "Date Last Edit", "From", "", ""}}, -1, -1, {{"", {"apple", "CLIP"}}},
     "Date Last Edit Between 01/01/1961 And 01/01/2161; ", false},
    {"dateEqualsBlank", {{2, "Date Last Edit", "=", " ", ""}}, -1, -1,
     {{"", {"apple", "Bolt", "CLIP", "drill", "Zeta"}}}, "", false},
    {"date2035", {{2, "Date Last Edit", "From", "01/01/2035", "2036-01-01"}}, -1, -1, {{"", {"CLIP"}}},
     "Date Last Edit Between 01/01/35 And 01/01/36; ", false},
    {"dateAfter", {{2, "Date Last Edit", ">", "12/31/2034", ""}}, -1, -1, {{"", {"CLIP", "Zeta"}}},
     "Date Last Edit > 12/31/34; ", false},
    // Two year digits would read back in another century.
    {"date1940To2050", {{2, "Date Last Edit", "From", "01/05/1940", "12/31/2050"}}, -1, -1, {{"", {"apple", "Bolt", "CLIP"}}},
     "Date Last Edit Between 01/05/1940 And 12/31/2050; ", false},
    {"textRangeBlank", {{1, "Product Code", "From", "", " "}}, -1, -1, {{"", {"apple", "Bolt", "CLIP", "drill"}}},
     "Product Code Between ' ' And 'Z'; ", false},
    {"numberRangeOpen", {{1, "Sales Price", "From", "5", ""}}, -1, -1, {{"", {}}}, "Sales Price Between 5 And 0; ",
     false},
    {"numberRange", {{1, "Sales Price", "From", "5", "12.5"}}, -1, -1, {{"", {"Bolt", "drill", "Zeta"}}},
     "Sales Price Between 5 And 12.5; ", false},
    {"equalsEmpty", {{0, "Product Description", "=", "", ""}}, -1, -1, {{"", {"drill"}}},
     "Product Description = ''; ", false},
    {"likeEmpty", {{0, "Product Description", "Like", "", ""}}, -1, -1, {{"", {"apple", "Bolt", "CLIP", "drill"}}},
     "Product Description Like ; ", false},
    {"likeKeepsWildcards", {{0, "Product Code", "Like", "B_LT", ""}}, -1, -1, {{"", {"Bolt"}}},
     "Product Code Like B_LT; ", false},
    {"sortIgnoresCase", {{0, "Product Code", "All", "", ""}}, -1, 0,
     {{"", {"apple", "Bolt", "CLIP", "drill", "Zeta"}}}, "", true},
    {"groupWithoutLines",
     {{0, "Location", "=", "a", ""}, {1, "Sales Price", "<", "1", ""}, {2, "Product Code", "All", "", ""}}, 0, 2,
     {{"A", {}}}, "Location = 'a'; Sales Price < 1; ", true},
    {"nullGroup", {{4, "Location", "All", "", ""}, {5, "Product Code", "All", "", ""}}, 4, 5,
     {{"", {"Zeta"}}, {"A", {"apple", "Bolt"}}, {"B", {"CLIP", "drill"}}}, "", true},
    {"groupOnNothingIsNoGroup", {{0, "Product Code", "Like", "l", ""}}, 3, -1, {{"", {"apple", "Bolt", "CLIP", "drill"}}},
     "Product Code Like l; ", false},
};

}

TEST_P(ReportQueryTest, TheRowsFilterTheViewAndDescribeTheFilter)
{
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh row set for each case, so no setting carries over from the case before.
        ReportRows rows = emptyRows(QStringLiteral("Inventory Report"));
        for (const RowSetting& r : c.rows)
            setRow(rows, r.row, QString::fromUtf8(r.caption), QString::fromUtf8(r.op), QString::fromUtf8(r.first),
                   QString::fromUtf8(r.second));
        rows.setGroupRow(c.group);
        rows.setSortRow(c.sort);
        // The query is built from the rows alone; the description and statements are fixed before
        // run is called.
        const ReportQuery query(rows, shop());
        EXPECT_EQ(query.description(), QString::fromUtf8(c.description));
        // The group row's condition stays out of the rows' conditions.
        if (query.grouped() && !query.groupCondition().isEmpty()) {
            EXPECT_FALSE(query.rowsStatement().sql.contains(query.groupCondition().sql));
        }
        // The shop database is passed again here, to run the statements.
        const std::optional<ReportQuery::Result> result = query.run(shop());
        ASSERT_TRUE(result) << errorText();
        ASSERT_EQ(result->groups.size(), qsizetype(c.groups.size()));
        // The column is found by the field's name without a space, not by its caption "Product
        // Code".
        const int code = result->columns.indexOf(QStringLiteral("ProductCode"));
        ASSERT_GE(code, 0);
        for (size_t g = 0; g < c.groups.size(); ++g) {
            const ReportQuery::Group& group = result->groups[qsizetype(g)];
            // Group values are compared only when grouped; an ungrouped result's single group has
            // no value to check.
            if (query.grouped()) {
                EXPECT_EQ(group.value.toString(), QString::fromUtf8(c.groups[g].first)) << g;
            }
            QStringList got;
            for (const QSqlRecord& r : group.rows)
                got << r.value(code).toString();
            QStringList expected;
            for (const char* e : c.groups[g].second)
                expected << QString::fromUtf8(e);
            // For unordered cases both lists are sorted, so only the set of codes counts.
            if (!c.ordered) {
                got.sort();
                expected.sort();
            }
            EXPECT_EQ(got, expected) << g;
        }
    }
}

// Checks the rows statement text and binds without running it.
TEST_P(ReportQueryTest, ValuesAreBoundAndNamesComeFromTheTable)
{
    ReportRows rows = emptyRows(QStringLiteral("Inventory Report"));
    setRow(rows, 0, QStringLiteral("Product Code"), QStringLiteral("="), QStringLiteral("x' OR '1'='1"));
    setRow(rows, 1, QStringLiteral("Date Last Edit"), QStringLiteral("<"), QStringLiteral("12/31/2035"));
    setRow(rows, 2, QStringLiteral("On Hand"), QStringLiteral("From"), QStringLiteral("1.5"), QStringLiteral("x"));
    const ReportQuery query(rows, shop());
    const ReportQuery::Statement s = query.rowsStatement();
    // No quote at all in the SQL means the quoted text value was bound and not inlined.
    EXPECT_FALSE(s.sql.contains(QLatin1Char('\''))) << s.sql.toStdString();
    // The table name InvReport comes from the report named "Inventory Report".
    EXPECT_TRUE(s.sql.startsWith(QStringLiteral("SELECT * FROM InvReport WHERE "))) << s.sql.toStdString();
    // One bind per value in row order: one each for the "=" and "<" rows, and two for the From
    // range.
    ASSERT_EQ(s.binds.size(), 4);
    EXPECT_EQ(s.binds[0], QVariant(QStringLiteral("x' OR '1'='1")));
    // "12/31/2035" is read month first and bound as a QDate.
    EXPECT_EQ(s.binds[1], QVariant(QDate(2035, 12, 31)));
    EXPECT_EQ(s.binds[2], QVariant(1.5));
    // The non-numeric upper bound "x" is bound as 0.0.
    EXPECT_EQ(s.binds[3], QVariant(0.0));
}

INSTANTIATE_ON_BOTH_ENGINES(ReportQueryTest);
