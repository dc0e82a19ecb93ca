/*
 * Tests SqlPaymentDataSource on both database engines. One test reads partner rows chosen by
 * payment kind, the company row, and the ordered application rows of a payment number, repeating
 * the read to exercise reuse. The other shows that a failed read returns an empty optional and
 * leaves its error on the database, while the other kind still reads.
 */
#include "../app/enginefixture.h"
#include "app/db/windowsession.h"
#include "paymentparties.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/sqlpaymentdatasource.h"
#include <gtest/gtest.h>
#include <tuple>

class SqlPaymentDataSourceTest : public CatalogueEngineTest {};

TEST_P(SqlPaymentDataSourceTest, ReadsPartnersCompanyAndApplicationsInOrder)
{
    insertParties(db());
    // Keys 2 and 1 are inserted out of order, and key 3 carries another payment number and must
    // not appear. The apostrophe in P'1 checks that the number reaches the query unchanged.
    for (const auto& [key, number, invoice] :
         {std::tuple{2, "P'1", "second"}, std::tuple{1, "P'1", "first"}, std::tuple{3, "other", "third"}})
        ASSERT_TRUE(db().exec("insert into PaymentDetail (PayDetKey, PaymentNomer, Payment, InvNomer, Date,"
                              " BalanceDue, PaidAmount, Notes) values (?, ?, 'Invoice', ?, ?, 80, 60.5, 'n')",
                              {key, QString::fromUtf8(number), QString::fromUtf8(invoice), documentDate}))
            << errorText();
    // The doubled quote in the SQL literal stores P'1, the same number as the customer rows, in
    // the vendor table.
    ASSERT_TRUE(db().exec("insert into PaymentDetailVen (PayDetKey, PaymentNomer, Payment, InvNomer)"
                          " values (1, 'P''1', 'Receive', 'R-1')"));
    SqlPaymentDataSource source(db());

    // The kind selects the partner table: "Payment" reads customer 7 and "PaymentVen" reads vendor
    // 3.
    const auto customer = source.partner("Payment", 7);
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->value("Nomer").toString(), "C-7");
    EXPECT_EQ(customer->value("Phone1").toString(), "555-0107");
    const auto vendor = source.partner("PaymentVen", 3);
    ASSERT_TRUE(vendor);
    EXPECT_EQ(vendor->value("Nomer").toString(), "V-3");
    EXPECT_EQ(vendor->value("CompanyName").toString(), "Maker Inc");
    // A key with no row still gives an engaged optional, holding an empty record, so absence is
    // not reported as failure.
    const auto missing = source.partner("Payment", 3);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isEmpty());
    EXPECT_EQ(source.company().value("BillingAddress2").toString(), "Springfield");

    for (int round = 0; round < 2; ++round) { // the prepared statements serve every payment of a batch
        SCOPED_TRACE(round);
        const auto rows = source.applications("Payment", "P'1");
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->size(), 2u);
        EXPECT_EQ((*rows)[0].value("InvNomer").toString(), "first");
        EXPECT_EQ((*rows)[1].value("InvNomer").toString(), "second");
        EXPECT_EQ((*rows)[0].value("Payment").toString(), "Invoice");
        // Dates and amounts are checked through the layout's own formatting, with two decimals: 80
        // becomes 80.00 and 60.5 becomes 60.50.
        EXPECT_EQ(LayoutText::asDate((*rows)[0].value("Date")), QStringLiteral("02/01/26"));
        EXPECT_EQ(LayoutText::amount((*rows)[0].value("BalanceDue"), windowSession().formats()), "80.00");
        EXPECT_EQ(LayoutText::amount((*rows)[0].value("PaidAmount"), windowSession().formats()), "60.50");
        EXPECT_EQ((*rows)[0].value("Notes").toString(), "n");
    }
    const auto vendorRows = source.applications("PaymentVen", "P'1");
    ASSERT_TRUE(vendorRows);
    ASSERT_EQ(vendorRows->size(), 1u);
    EXPECT_EQ(vendorRows->front().value("Payment").toString(), "Receive");
    // No matching rows gives an engaged, empty vector rather than nothing.
    const auto none = source.applications("Payment", "none");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_P(SqlPaymentDataSourceTest, AFailedReadGivesNothingAndKeepsItsError)
{
    ASSERT_TRUE(db().exec("drop table PaymentDetailVen"));
    SqlPaymentDataSource source(db());
    // Errors are cleared after construction, so the error checked below comes from this read.
    db().clearErrors();
    EXPECT_FALSE(source.applications("PaymentVen", "1"));
    EXPECT_FALSE(db().errors().isEmpty());
    // The failure of the vendor query does not stop the customer kind from reading.
    EXPECT_TRUE(source.applications("Payment", "1"));
}

INSTANTIATE_ON_BOTH_ENGINES(SqlPaymentDataSourceTest);
