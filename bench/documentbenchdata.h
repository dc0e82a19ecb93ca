/*
 * Builds the data the printing benchmarks read: an SQLite file of invoices and an invoice template
 * file. createInvoices hands a callback to the schema catalogue's SQLite creation, and that
 * callback has the database generate every row from a recursive counter query, then creates the
 * views. writeInvoiceTemplate builds a TemplateDocument in memory from labels, fields, one barcode
 * and one rule, then saves it. fail prints the connection's collected errors and exits the process
 * with 2.
 */
#pragma once
// Invoices for the printing benchmarks, made by the database from a counter:
// one customer, the own company, and n invoices of the given number of
// lines, keys 1 to n, each one page in the fixed layout; and an invoice
// template that prints them one page each too.
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "templates/templatedocument.h"
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace benchData {

// Yields i from 1 to n, and the insert selects FROM n. For example, n = 3 gives rows 1, 2, 3. The
// base row means n ≤ 0 still gives one row.
inline QString counted(int n, const QString& insert)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) %2")
        .arg(n)
        .arg(insert);
}

// Says what failed with the connection's errors, and ends the run with 2.
[[noreturn]] inline void fail(Database& db, const char* what)
{
    std::fprintf(stderr, "%s failed:\n", what);
    for (const DbError& e : db.errors())
        std::fprintf(stderr, "  %s %s\n", qPrintable(e.number), qPrintable(e.description));
    std::exit(2);
}

inline bool createInvoices(Database& db, const QString& file, int invoices, int lines)
{
    // The statements run in order, and the first failure returns false, leaving the rest unrun.
    // Company and customer come first because the invoices refer to customer 1, and invoices come
    // before their details.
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
        // The views are created only after all rows exist.
        return ViewDefinitions::createAll(d);
    });
}

// An invoice template as a clerk designs one: company, customer and number
// with its Code 39 barcode in the head, captions and a rule over the rows,
// five values a row, the totals in the footer.
inline bool writeInvoiceTemplate(const QString& file)
{
    TemplateDocument d;
    d.kind = QStringLiteral("Invoice");
    const int heights[4] = {2600, 400, 300, 1000};
    // All four bands share the width 11000 and the same third value. Only the heights differ.
    for (int b = 0; b < 4; ++b)
        d.bands[b] = {heights[b], 11000, -2147483634};
    // An empty token makes a label showing the content. Otherwise it makes a field bound to the
    // token. Every text is 250 high in Arial 10.
    const auto text = [&](TemplateBand band, double top, double left, double width, const QString& content,
                          const QString& token = QString(), const QString& format = QString()) {
        TemplateText e;
        e.band = band;
        e.top = top;
        e.left = left;
        e.width = width;
        e.height = 250;
        e.text = content;
        e.tag = token;
        e.format = format;
        e.fontName = QStringLiteral("Arial");
        e.fontSize = 10;
        if (token.isEmpty())
            d.addLabel(e);
        else
            d.addField(e);
    };
    using B = TemplateBand;
    text(B::Head, 0, 0, 5000, {}, QStringLiteral("cCompanyName"));
    text(B::Head, 300, 0, 5000, {}, QStringLiteral("cBillingAddress1"));
    text(B::Head, 600, 0, 5000, {}, QStringLiteral("cBillingAddress2"));
    text(B::Head, 1200, 0, 5000, {}, QStringLiteral("bCompanyName"));
    text(B::Head, 1500, 0, 5000, {}, QStringLiteral("bBillingAddress1"));
    text(B::Head, 0, 7000, 1500, QStringLiteral("Invoice"));
    text(B::Head, 0, 8500, 2000, {}, QStringLiteral("aInvNomer"));
    text(B::Head, 300, 8500, 2000, {}, QStringLiteral("aDate"), QStringLiteral("Long Date"));
    TemplateBarcode code;
    code.band = B::Head;
    code.top = 700;
    code.left = 7000;
    code.width = 3500;
    code.height = 900;
    // The barcode takes its value from the same token as the invoice number field.
    code.token = QStringLiteral("aInvNomer");
    code.typeName = QStringLiteral("Code39");
    d.addBarcode(code);
    const double columns[5] = {0, 1500, 6500, 7700, 9200};
    const double widths[5] = {1400, 4900, 1100, 1400, 1600};
    const char* captions[5] = {"Code", "Description", "Qty", "Price", "Amount"};
    const char* tokens[5] = {"dProductCode", "dDescription", "dQuantity", "dUnitPrice", "dExtention"};
    const char* formats[5] = {"", "", "", "DecimalPrice", "DecimalExt"};
    // Each caption sits at the same left and width as its value, so they line up. The Amount
    // column ends at 9200 + 1600 = 10800.
    for (int c = 0; c < 5; ++c) {
        text(B::ItemHead, 0, columns[c], widths[c], QString::fromLatin1(captions[c]));
        text(B::Item, 0, columns[c], widths[c], {}, QString::fromLatin1(tokens[c]), QString::fromLatin1(formats[c]));
    }
    // The rule lies 300 down, just below the 250-high captions, and spans 0 to 10800, the right
    // edge of the last column.
    TemplateLine rule;
    rule.band = B::ItemHead;
    rule.top = 300;
    rule.width = 10800;
    rule.height = 20;
    rule.x1 = 0;
    rule.y1 = 0;
    rule.x2 = 10800;
    rule.y2 = 0;
    d.addLine(rule);
    // The footer captions and values sit at the Price and Amount columns' lefts, one pair every
    // 300.
    text(B::Footer, 0, 7700, 1400, QStringLiteral("Subtotal"));
    text(B::Footer, 0, 9200, 1600, {}, QStringLiteral("aSubTotal"), QStringLiteral("DecimalExt"));
    text(B::Footer, 300, 7700, 1400, QStringLiteral("Tax"));
    text(B::Footer, 300, 9200, 1600, {}, QStringLiteral("aTax"), QStringLiteral("DecimalExt"));
    text(B::Footer, 600, 7700, 1400, QStringLiteral("Total"));
    text(B::Footer, 600, 9200, 1600, {}, QStringLiteral("aTotal"), QStringLiteral("DecimalExt"));
    // The result is that of save alone.
    return d.save(file);
}

}
