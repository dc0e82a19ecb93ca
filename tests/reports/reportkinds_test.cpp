/*
 * Checks the table of report kinds and the kind list built from it. The list drops the two payment
 * kinds only when HidePayment holds a value that reads as 1. Kinds that share a view differ only
 * in their captions, title or view. Every kind's columns start with a "Nothing" entry of type
 * Null, and its placeholder column is numeric. On both database engines, every field a kind names
 * must be a column of that kind's view.
 */
#include "../app/enginefixture.h"
#include "app/core/appstate.h"
#include "app/db/viewdefinitions.h"
#include "app/settings/settingskeys.h"
#include "fakes.h"
#include "reports/reportkind.h"
#include "reports/reportpagelogic.h"
#include "testenv.h"
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Keeps the column order, so comparing with a literal list checks the order as well as the
// content.
QStringList captionsOf(const ReportKind& kind)
{
    QStringList captions;
    for (const ReportColumn& c : kind.columns)
        captions << c.caption;
    return captions;
}

// The full list in the order kindList gives when payments are shown; the hidden case is built from
// it by removing the two payment entries.
const QStringList allKinds{"Inventory Report",        "Receiving Report",          "Sales Report",
                           "Sale Order Report",       "Purchase Order Report",     "Purchase Product Report",
                           "Reorder Report",          "Overstock Report",          "Receiving List Report",
                           "Invoice Report",          "Payment Report",            "Payment to vendors Report",
                           "Accounts Receivable",     "Customers Balance Report",  "Vendors Balance Report",
                           "Profit Report",           "Tax Report"};

}

TEST(ReportKinds, TheKindListFollowsHidePayment)
{
    TempDataFolder data;
    struct Case {
        const char* hidePayment;
        int count;
    } cases[] = {{"0", 17}, {"1", 15}, {" 1 ", 15}, {"1.0", 15}, {"yes", 17}, {"", 17}, {"2", 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidePayment);
        // Each case rewrites the ini value before reading the list, so no case depends on the one
        // before it.
        Ini::HidePayment().write(appState().iniPath(), QString::fromLatin1(c.hidePayment));
        const QStringList list = ReportPageLogic::kindList(appState().iniPath());
        ASSERT_EQ(list.size(), c.count);
        if (c.count == 17) {
            EXPECT_EQ(list, allKinds);
        } else {
            QStringList expected = allKinds;
            expected.removeAll(QStringLiteral("Payment Report"));
            expected.removeAll(QStringLiteral("Payment to vendors Report"));
            EXPECT_EQ(list, expected);
            // The two payment kinds sat between Invoice Report and Accounts Receivable, so
            // removing them must close the gap rather than leave one.
            EXPECT_EQ(list.indexOf(QStringLiteral("Accounts Receivable")), list.indexOf(QStringLiteral("Invoice Report")) + 1);
        }
    }
}

TEST(ReportKinds, KindsSharingATableDifferOnlyWhereTheyShould)
{
    const ReportKind* vendors = ReportKind::find(QStringLiteral("Vendors Balance Report"));
    const ReportKind* customers = ReportKind::find(QStringLiteral("Customers Balance Report"));
    ASSERT_TRUE(vendors && customers);
    EXPECT_EQ(captionsOf(*vendors).mid(0, 6),
              (QStringList{"Nothing", "Group", "Vendor #", "Vendor Name", "Phone", "Sum Receiving"}));
    // The "Vendor #" caption still reads CustomNomer, and the loop below requires every field to
    // match the customers kind.
    EXPECT_EQ(vendors->columns[2].field, QStringLiteral("CustomNomer"));
    EXPECT_EQ(vendors->view, QStringLiteral("VendorBalance"));
    for (int i = 0; i < vendors->columns.size(); ++i)
        EXPECT_EQ(vendors->columns[i].field, customers->columns[i].field) << i;

    const ReportKind* payVen = ReportKind::find(QStringLiteral("Payment to vendors Report"));
    ASSERT_TRUE(payVen);
    EXPECT_EQ(payVen->view, QStringLiteral("PaymentAppVen"));
    EXPECT_EQ(payVen->columns[3].field, QStringLiteral("VendorNomer"));
    EXPECT_EQ(payVen->title, QStringLiteral("Payment to Vendors Report"));
    EXPECT_EQ(ReportKind::find(QStringLiteral("Payment Report"))->columns[3].field, QStringLiteral("CustomNomer"));

    const ReportKind* overstock = ReportKind::find(QStringLiteral("Overstock Report"));
    const ReportKind* reorder = ReportKind::find(QStringLiteral("Reorder Report"));
    EXPECT_EQ(overstock->view, reorder->view);
    EXPECT_EQ(captionsOf(*overstock), captionsOf(*reorder));
    EXPECT_EQ(overstock->title, QStringLiteral("Overstock Report"));

    EXPECT_EQ(ReportKind::find(QStringLiteral("Receiving List Report"))->columns.size(), 22);
    EXPECT_EQ(ReportKind::find(QStringLiteral("Inventory Report"))->columns[7].field, QStringLiteral("OnOrde"));
    // find matches the list text exactly, case included, and returns nullptr when nothing matches.
    EXPECT_EQ(ReportKind::find(QStringLiteral("inventory report")), nullptr);
}

TEST(ReportKinds, EveryTableStartsWithNothingAndItsPlaceholderIsNumeric)
{
    ASSERT_EQ(ReportKind::all().size(), 17);
    for (const ReportKind& k : ReportKind::all()) {
        SCOPED_TRACE(k.listText.toStdString());
        ASSERT_GE(k.columns.size(), 13);
        EXPECT_EQ(k.columns[0].caption, QStringLiteral("Nothing"));
        EXPECT_EQ(k.columns[0].type, ReportColumnType::Null);
        // The placeholder is an index into columns that must land on a numeric column.
        EXPECT_TRUE(k.columns[k.placeholder].isNumber()) << k.columns[k.placeholder].caption.toStdString();
        for (int i = 1; i < k.columns.size(); ++i) {
            EXPECT_FALSE(k.columns[i].caption.trimmed().isEmpty());
            EXPECT_NE(k.columns[i].type, ReportColumnType::Null);
            EXPECT_GT(k.columns[i].width, 0);
        }
    }
    EXPECT_EQ(ReportKind::operators(ReportColumnType::Str), (QStringList{"All", "Like", "=", "From"}));
    EXPECT_EQ(ReportKind::operators(ReportColumnType::Date), (QStringList{"All", ">", "=", "<", "<>", "From"}));
    // A Null column offers no operators, which is why the "Nothing" entry shows no operator box on
    // the page.
    EXPECT_TRUE(ReportKind::operators(ReportColumnType::Null).isEmpty());
}

class ReportViews : public ViewsEngineTest {};

// The kinds name the columns the report queries select, filter and sort by.
TEST_P(ReportViews, EveryFieldIsAColumnOfItsView)
{
    for (const ReportKind& k : ReportKind::all()) {
        SCOPED_TRACE(k.listText.toStdString());
        // WHERE 1 = 0 returns no rows, but the record still carries the view's column names.
        // Column 0, "Nothing", is skipped by the loop below because it has no field.
        auto q = db().query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(k.view));
        ASSERT_TRUE(q) << errorText();
        const QSqlRecord record = q->record();
        for (int i = 1; i < k.columns.size(); ++i)
            EXPECT_GE(record.indexOf(k.columns[i].field), 0) << k.columns[i].field.toStdString();
    }
}

// Runs ReportViews once for each database engine, so both engines' views must carry every field.
INSTANTIATE_ON_BOTH_ENGINES(ReportViews);
