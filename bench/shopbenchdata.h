#pragma once
// The shop the benchmarks over the views read, made by the database itself
// from a counter (seconds rather than a million round trips): 100,000
// products (or the number given), ten document lines per product and one
// invoice with its payments per two products. A tenth of the product codes
// begin with an accented letter ("É-<i>"), another tenth share their letters
// up to a second one ("ÄBC-ü<i>").
#include "app/db/database.h"
#include "app/db/viewdefinitions.h"
#include "documentbenchdata.h"
#include <QString>
#include <QStringList>

namespace shopBench {

inline int kProducts = 100000;
inline int kHeaders = 25000;        // of each document kind
inline int kLinesPerKind = 250000;  // four kinds: ten lines per product
inline int kInvoices = 50000;       // the first kHeaders of them carry the invoice lines
constexpr int kCustomers = 1000;

inline void sizeFor(int products)
{
    kProducts = products;
    kHeaders = products / 4;
    kLinesPerKind = products / 2 * 5;
    kInvoices = products / 2;
}

using benchData::counted;
using benchData::fail;

// Product i's code as stored, in SQL.
inline QString productCodeSql(const QString& i)
{
    return QStringLiteral("CASE WHEN %1 % 10 = 0 THEN 'É-' || %1 WHEN %1 % 10 = 5 THEN 'ÄBC-ü' || %1 "
                          "ELSE 'P' || %1 END")
        .arg(i);
}

// Product key's code in the letters of its kind: every tenth, the fifth of
// every ten, the rest.
inline QString codeOf(int key, const char* tenth, const char* fifth, const char* rest)
{
    const char* letters = key % 10 == 0 ? tenth : key % 10 == 5 ? fifth : rest;
    return QString::fromUtf8(letters) + QString::number(key);
}

// The same for one key.
inline QString storedCode(int key)
{
    return codeOf(key, "É-", "ÄBC-ü", "P");
}

// As a clerk types it: every letter in the other case.
inline QString typedCode(int key)
{
    return codeOf(key, "é-", "äbc-Ü", "p");
}

// Fills an empty database (tables made) with the shop and makes the views.
inline bool fill(Database& db)
{
    // Purchase-order lines: product p(i), 1..9 ordered. Receiving lines:
    // the first 80 % of the purchase-order lines received once, the first
    // 20 % a second time, 1..5 each (sometimes beyond the order).
    // Sale-order lines: product q(i), 1..7. Invoice lines: the first 60 %
    // invoice a sale-order line, the rest sell without an order.
    // The products are spread by a product beyond 32 bits, which PostgreSQL
    // computes only in BIGINT.
    const QString p = QStringLiteral("((CAST(%2 AS BIGINT) * 7919) % %1) + 1").arg(kProducts);
    const QString q = QStringLiteral("((CAST(%2 AS BIGINT) * 104729) % %1) + 1").arg(kProducts);
    const int received = kLinesPerKind / 5 * 4;
    const QString rk = QStringLiteral("(CASE WHEN i <= %1 THEN i ELSE i - %1 END)").arg(received);
    const int ordered = kLinesPerKind / 5 * 3;
    const QStringList statements = {
        counted(kProducts, QStringLiteral("INSERT INTO Product (ProductCode, InvDescription, SalesPrice, YourCost, "
                                          "NonStock, NonDepleting, TaxPo, MinQuantity, MaxQuantity, TargetQuantity) "
                                          "SELECT %1, 'Product ' || i, 10.0, 4.0, "
                                          "CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END, "
                                          "CASE WHEN i % 97 = 0 THEN 1 ELSE 0 END, i % 2, "
                                          "i % 3, 5 + i % 11, 3 + i % 7 FROM n")
                                .arg(productCodeSql(QStringLiteral("i")))),
        counted(kHeaders, QStringLiteral("INSERT INTO POrder (POrdNomer, Vendor, Total) SELECT 'PO-' || i, 1, 100.0 FROM n")),
        counted(kHeaders, QStringLiteral("INSERT INTO Receiver (ReceiverNomer, POrdKey, Vendor, Total) "
                                         "SELECT 'RL-' || i, i, 1, 50.0 FROM n")),
        counted(kHeaders, QStringLiteral("INSERT INTO SOrder (InvNomer, Customer, Total) SELECT 'SO-' || i, 1, 70.0 FROM n")),
        counted(kCustomers, QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) "
                                           "SELECT 'C-' || i, 'Customer ' || i FROM n")),
        counted(kInvoices, QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, OrdKey, Total) "
                                          "SELECT 'IN-' || i, (i % 1000) + 1, "
                                          "CASE WHEN i <= %1 THEN i END, 40.0 FROM n")
                                .arg(kHeaders)),
        // Two payments on most invoices, one on the rest, some on sale orders.
        counted(kInvoices, QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, PaidAmount) "
                                          "SELECT 'PM-' || i, (i % 1000) + 1, 30.0 FROM n")),
        // Amounts that differ from line to line (in quarters, which sum
        // exactly in any order): a sum credited to the wrong document or
        // payment shows in a total weighted by the key.
        counted(2 * kInvoices, QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, "
                                              "BalanceDue) SELECT 'PM-' || ((i + 1) / 2), "
                                              "CASE WHEN i % 10 = 0 THEN 'Order' ELSE 'Invoice' END, "
                                              "((i * 7) % %1) + 1, 5 + (i % 37) * 0.25, (i % 23) * 1.5 FROM n")
                                .arg(kInvoices)),
        counted(kLinesPerKind,
                QStringLiteral("INSERT INTO POrderDetail (POrdNomer, ProductKey, Description, Quantity, UnitPrice) "
                               "SELECT 'PO-' || ((i - 1) / 10 + 1), %1, 'Product', (i % 9) + 1, 5.0 FROM n")
                    .arg(p.arg(QStringLiteral("i")))),
        counted(kLinesPerKind,
                QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, POrdDetKey, ProductKey, Quantity, "
                               "ToDayReceiv, Costs) SELECT 'RL-' || ((i - 1) / 10 + 1), %1, %2, (%1 % 9) + 1, "
                               "(i % 5) + 1, 5.0 FROM n")
                    .arg(rk, p.arg(rk))),
        counted(kLinesPerKind,
                QStringLiteral("INSERT INTO OrderDetail (InvNomer, ProductKey, Quantity, UnitPrice) "
                               "SELECT 'SO-' || ((i - 1) / 10 + 1), %1, (i % 7) + 1, 10.0 FROM n")
                    .arg(q.arg(QStringLiteral("i")))),
        counted(kLinesPerKind,
                QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, OrdDetKey, ProductKey, Quantity, UnitPrice) "
                               "SELECT 'IN-' || ((i - 1) / 10 + 1), CASE WHEN i <= %2 THEN i END, "
                               "CASE WHEN i <= %2 THEN %1 ELSE ((i * 31) % %3) + 1 END, (i % 4) + 1, 10.0 "
                               "FROM n")
                    .arg(q.arg(QStringLiteral("i")))
                    .arg(ordered)
                    .arg(kProducts)),
    };
    for (const QString& sql : statements)
        if (!db.exec(sql))
            return false;
    return ViewDefinitions::createAll(db);
}

// Every line read once, per product, for the figures named in `wanted`:
// Received and Sold quantities, ReceivedCost and SoldValue, and the open
// quantities of the order lines against what was received or invoiced from
// them (Allocated, OnOrder). The first branch names the columns and their
// type: PostgreSQL types a union's bare NULLs as text.
inline QString handFigures(const QStringList& wanted)
{
    struct Figure {
        QString name;
        int from;   // the branch's lines
        QString expr;
    };
    const QString open = QStringLiteral("CASE WHEN d.Quantity - COALESCE(x.Q, 0) < 0 THEN 0 "
                                        "ELSE d.Quantity - COALESCE(x.Q, 0) END");
    const Figure all[] = {
        {QStringLiteral("Received"), 0, QStringLiteral("ToDayReceiv")},
        {QStringLiteral("Sold"), 1, QStringLiteral("Quantity")},
        {QStringLiteral("Allocated"), 2, open},
        {QStringLiteral("OnOrder"), 3, open},
        {QStringLiteral("ReceivedCost"), 0, QStringLiteral("ToDayReceiv * Costs")},
        {QStringLiteral("SoldValue"), 1, QStringLiteral("Quantity * UnitPrice")},
    };
    const QString lines[] = {
        QStringLiteral("ReceiverDetail d"),
        QStringLiteral("InvoiceDetail d"),
        QStringLiteral("OrderDetail d LEFT JOIN (SELECT OrdDetKey, SUM(Quantity) AS Q FROM InvoiceDetail "
                       "GROUP BY OrdDetKey) x ON x.OrdDetKey = d.InvDetKey"),
        QStringLiteral("POrderDetail d LEFT JOIN (SELECT POrdDetKey, SUM(ToDayReceiv) AS Q "
                       "FROM ReceiverDetail GROUP BY POrdDetKey) x ON x.POrdDetKey = d.POrdDetKey"),
    };
    QStringList branches;
    QStringList sums;
    for (int from = 0; from < 4; ++from) {
        bool used = false;
        for (const Figure& f : all)
            used = used || (f.from == from && wanted.contains(f.name));
        if (!used)
            continue;
        const bool first = branches.isEmpty();
        QStringList columns{first ? QStringLiteral("d.ProductKey AS ProductKey") : QStringLiteral("d.ProductKey")};
        for (const Figure& f : all) {
            if (!wanted.contains(f.name))
                continue;
            QString e = f.from == from ? f.expr : QString();
            if (e.isEmpty())
                e = first ? QStringLiteral("CAST(NULL AS DOUBLE PRECISION)") : QStringLiteral("NULL");
            columns << (first ? QStringLiteral("%1 AS %2").arg(e, f.name) : e);
            if (first)
                sums << QStringLiteral("SUM(%1) AS %1").arg(f.name);
        }
        branches << QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), lines[from]);
    }
    return QStringLiteral("SELECT ProductKey, %1 FROM (%2) l GROUP BY ProductKey")
        .arg(sums.join(QStringLiteral(", ")), branches.join(QStringLiteral(" UNION ALL ")));
}

// On hand by the product list's rule over the figures `f` of product `p`.
inline QString handOnHand()
{
    return QStringLiteral("((CASE WHEN p.NonStock <> 0 THEN 0 ELSE COALESCE(f.Received, 0) END) - "
                          "(CASE WHEN p.NonDepleting <> 0 THEN 0 ELSE COALESCE(f.Sold, 0) END))");
}

}
