#pragma once
// Invoices for the printing benchmarks, made by the database from a counter:
// one customer, the own company, and n invoices of the given number of
// lines, keys 1 to n, each one page in the fixed layout.
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include <QString>

namespace benchData {

inline QString counted(int n, const QString& insert)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) %2")
        .arg(n)
        .arg(insert);
}

inline bool createInvoices(Database& db, const QString& file, int invoices, int lines)
{
    return SchemaCatalogue::get().createSqliteDatabase(db, file, [=](Database& d) {
        const QStringList statements = {
            QStringLiteral("INSERT INTO Company (CompanyName, BillingAddress1, BillingAddress2, Phone1) "
                           "VALUES ('Northwind Supply', '12 Harbour Road', 'Portsmouth', '555-0100')"),
            QStringLiteral("INSERT INTO Customer (CustomerKey, CustomNomer, CompanyName, BillingAddress1) "
                           "VALUES (1, 'C001', 'Acme', '1 Main Street')"),
            counted(invoices, QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, Customer, Date, SubTotal, Total, "
                                             "BalanceDue, TaxRate, Tax, Comments) SELECT i, 'IN-' || i, 1, "
                                             "'2026-03-04', 200.0, 216.0, 216.0, 8, 16.0, 'Thank you' FROM n")),
            counted(invoices * lines,
                    QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Taxable, Quantity, "
                                   "UnitPrice, Extention) SELECT 'IN-' || ((i - 1) / %1 + 1), 'P' || (i % 97), "
                                   "'Product number ' || i || ', boxed', 'Y', 1, 10.0, 10.0 FROM n")
                        .arg(lines)),
        };
        for (const QString& sql : statements)
            if (!d.exec(sql))
                return false;
        return ViewDefinitions::createAll(d);
    });
}

}
