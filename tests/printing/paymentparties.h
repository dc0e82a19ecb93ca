#pragma once
#include "app/db/database.h"
#include <QDate>
#include <gtest/gtest.h>

// The dates of the printed payments and the documents they pay.
inline const QDate paymentDate(2026, 3, 4);
inline const QDate paidDate(2026, 3, 5);
inline const QDate documentDate(2026, 2, 1);

// The own company, customer 7 and vendor 3 the payments name.
inline void insertParties(Database& db)
{
    ASSERT_TRUE(db.exec("insert into Company (CompanyKey, CompanyName, BillingAddress1, BillingAddress2, Phone1)"
                        " values (1, 'Own Trading Co', '1 Main Street', 'Springfield', '555-0100')"));
    ASSERT_TRUE(db.exec("insert into Customer (CustomerKey, CustomNomer, CompanyName, BillingAddress1, Phone1)"
                        " values (7, 'C-7', 'Buyer Ltd', '7 Market Square', '555-0107')"));
    ASSERT_TRUE(db.exec("insert into Vendor (VendorKey, VendorNomer, CompanyName, BillingAddress1, Phone1)"
                        " values (3, 'V-3', 'Maker Inc', '3 Mill Lane', '555-0103')"));
}
