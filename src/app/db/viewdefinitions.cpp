#include "app/db/viewdefinitions.h"
#include "app/db/databaseschema.h"
#include "app/db/database.h"
#include "app/db/enginefunctions.h"
#include "app/db/objectrights.h"
#include <QCryptographicHash>
#include <QSet>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A figure rounded to four places, the precision amounts and quantities are
// stored with, so that a document paid in full or a sold-out product shows
// exactly 0 (never -0 or -5.55e-17) on both engines. Written as round4(x),
// PostgreSQL's function of the program's arithmetic; SQLite gets its built-in
// round(x, 4) at creation, so other SQLite tools read the views too.
QString round4(const QString& expr)
{
    return QStringLiteral("round4(%1)").arg(expr);
}

// A sum of amounts or quantities, rounded as above.
QString sum(const QString& expr)
{
    return round4(QStringLiteral("SUM(%1)").arg(expr));
}

// The sum over the rows that belong to one record, as a subquery per row: a
// condition on the record's key reaches the index on `where`'s column, so one
// record costs a few index reads instead of summing the whole table first.
QString sumFor(const QString& expr, const QString& from, const QString& where)
{
    return round4(QStringLiteral("(SELECT SUM(%1) FROM %2 WHERE %3)").arg(expr, from, where));
}

// What was paid on one document, from the payment rows of its kind.
QString paidFor(const QString& rows, const QString& documentKey)
{
    return sumFor(QStringLiteral("x.PaidAmount"), rows + QStringLiteral(" x"), QStringLiteral("x.InvKey = ") + documentKey);
}

// The server's sums of one record's rows, taken once per record: a LATERAL
// sub-select per record, each figure named so a figure that needs it twice
// reuses it. The record's key reaches the rows' index, so a card, a page of
// keys or a list's first screen in any indexed order reads only its own
// rows, and the list's keys, which show no figure, leave it out. A list
// sorted by a figure pays one index read per record; rows grouped before
// the join would serve that sort alone, and make every opening and every
// other sort wait for all the rows. `sums` holds (expression, name) pairs,
// each summed and rounded.
QString lateralSums(const QString& alias, const QString& rows, const QString& where,
                    const QList<std::pair<QString, QString>>& sums)
{
    QStringList cols;
    for (const auto& [expr, name] : sums)
        cols << QStringLiteral("%1 AS %2").arg(sum(expr), name);
    return QStringLiteral(" LEFT JOIN LATERAL (SELECT %1 FROM %2 WHERE %3) %4 ON TRUE")
        .arg(cols.join(QStringLiteral(", ")), rows, where, alias);
}

// How a view takes the sums of each record's rows:
// - PerRow: a subquery per record (SQLite's views);
// - Lateral: one LATERAL read per record (the server's views, see lateralSums);
// - Grouped: every row summed once, grouped per record, and joined to the
//   records. Only a list sorted by a figure reads this form (on both
//   engines), since that sort waits for every record's figure anyway; every
//   other read of the list keeps the view, which reads only its own rows.
enum class SumForm { PerRow, Lateral, Grouped };

// The grouped sums of the rows (aliased x) per value of their `column`,
// joined to the record where `match` holds, with %1 standing for that value.
// `sums` holds (expression, name) pairs, each summed and rounded as the other
// forms round them; a record without rows gets empty sums, as there.
struct GroupedSums {
    QStringList figures;   // each sum's expression in the record's row
    QString joins;         // added to the FROM clause, after every other join
};
GroupedSums groupedSums(const QString& alias, const QString& rows, const QString& column, const QString& match,
                        const QList<std::pair<QString, QString>>& sums)
{
    GroupedSums out;
    QStringList cols{QStringLiteral("x.%1 AS GroupKey").arg(column)};
    for (const auto& [expr, name] : sums) {
        cols << QStringLiteral("%1 AS %2").arg(sum(expr), name);
        out.figures << QStringLiteral("%1.%2").arg(alias, name);
    }
    out.joins = QStringLiteral(" LEFT JOIN (SELECT %1 FROM %2 x GROUP BY x.%3) %4 ON %5")
                    .arg(cols.join(QStringLiteral(", ")), rows, column, alias,
                         QString(match).replace(QStringLiteral("%1"), alias + QStringLiteral(".GroupKey")));
    return out;
}

// One sum per record of the rows (aliased x) whose `column` is the record's
// key: in the grouped form joined as above, else by a subquery per record
// written as `perRow`.
QString oneSum(SumForm form, const QString& alias, const QString& rows, const QString& column, const QString& key,
               const QString& expr, const QString& perRow, QString& joins)
{
    if (form != SumForm::Grouped)
        return perRow;
    const GroupedSums g =
        groupedSums(alias, rows, column, QStringLiteral("%1 = ") + key, {{expr, QStringLiteral("Figure")}});
    joins += g.joins;
    return g.figures.first();
}

// What was paid on one document, in each engine's form, used for the paid
// column and the balance both. The server reads it once per document by a
// LATERAL sum (see lateralSums); a reader that shows no figure (the list's
// keys) drops it unread. SQLite reads it by a subquery per row.
struct PaidSum {
    QString paid;
    QString joins;   // added to the FROM clause, after every other join

    QString balance(const QString& total) const
    {
        return round4(QStringLiteral("COALESCE(%1, 0) - COALESCE(%2, 0)").arg(total, paid));
    }
};
PaidSum paidSum(const QString& rows, const QString& documentKey, SumForm form)
{
    if (form == SumForm::PerRow)
        return {paidFor(rows, documentKey), {}};
    if (form == SumForm::Grouped) {
        const GroupedSums g = groupedSums(QStringLiteral("xp"), rows, QStringLiteral("InvKey"),
                                          QStringLiteral("%1 = ") + documentKey,
                                          {{QStringLiteral("x.PaidAmount"), QStringLiteral("Paid")}});
        return {g.figures.first(), g.joins};
    }
    return {QStringLiteral("xp.Paid"), lateralSums(QStringLiteral("xp"), rows + QStringLiteral(" x"),
                                                   QStringLiteral("x.InvKey = ") + documentKey,
                                                   {{QStringLiteral("x.PaidAmount"), QStringLiteral("Paid")}})};
}

// The payment rows applied to one kind of document. The program writes the
// kind in one spelling, so it is compared exactly on both engines. On the
// server the plain test is exact already, and the planner reads from its
// statistics how many rows it keeps; a second test there would hide them
// (it took a few hundred rows where every invoice's were read). On SQLite the
// first test reaches the index (case-blind there), the second, with no
// column on its left, compares byte for byte.
QString paymentRowsOfKind(const QString& table, const QString& kind, bool server)
{
    return QStringLiteral("SELECT * FROM %1 WHERE Payment = '%2'").arg(table, kind)
        + (server ? QString() : QStringLiteral(" AND Payment || '' = '%1'").arg(kind));
}

// Per product p: received and sold quantities, cost of what was received and
// value of what was sold.
const QString kReceived = sumFor(QStringLiteral("r.ToDayReceiv"), QStringLiteral("ReceiverDetail r"),
                                 QStringLiteral("r.ProductKey = p.ProductKey"));
const QString kReceivedCost = sumFor(QStringLiteral("r.ToDayReceiv * r.Costs"), QStringLiteral("ReceiverDetail r"),
                                     QStringLiteral("r.ProductKey = p.ProductKey"));
const QString kSold = sumFor(QStringLiteral("d.Quantity"), QStringLiteral("InvoiceDetail d"),
                             QStringLiteral("d.ProductKey = p.ProductKey"));
const QString kSoldValue = sumFor(QStringLiteral("d.Quantity * d.UnitPrice"), QStringLiteral("InvoiceDetail d"),
                                  QStringLiteral("d.ProductKey = p.ProductKey"));

// "Description; Serial #Serial", the suffix left out only for an empty serial.
QString descriptionS(const QString& t)
{
    return QStringLiteral("COALESCE(%1.Description, '') || CASE WHEN %1.Serial = '' THEN '' "
                          "ELSE '; Serial #' END || COALESCE(%1.Serial, '')")
        .arg(t);
}

// On-hand rule of the product list: receipts of non-stock products and sales
// of non-depleting products do not count.
QString onHandOf(const QString& received, const QString& sold)
{
    return round4(QStringLiteral("(CASE WHEN p.NonStock <> 0 THEN 0 ELSE COALESCE(%1, 0) END) - "
                                 "(CASE WHEN p.NonDepleting <> 0 THEN 0 ELSE COALESCE(%2, 0) END)")
                      .arg(received, sold));
}

// A product's four sums in each engine's form: on the server one LATERAL
// read of each kind of line per product, each sum then used where it is
// needed (on hand and its parts); SQLite reads them by subqueries per row.
struct ProductSums {
    QString received, receivedCost, sold, soldValue;
    QString joins;   // added to the FROM clause over Product p
};
ProductSums productSums(SumForm form)
{
    if (form == SumForm::PerRow)
        return {kReceived, kReceivedCost, kSold, kSoldValue, {}};
    if (form == SumForm::Grouped) {
        const QString own = QStringLiteral("%1 = p.ProductKey");
        const GroupedSums r = groupedSums(QStringLiteral("pr"), QStringLiteral("ReceiverDetail"),
                                          QStringLiteral("ProductKey"), own,
                                          {{QStringLiteral("x.ToDayReceiv"), QStringLiteral("Received")},
                                           {QStringLiteral("x.ToDayReceiv * x.Costs"), QStringLiteral("ReceivedCost")}});
        const GroupedSums d = groupedSums(QStringLiteral("ps"), QStringLiteral("InvoiceDetail"),
                                          QStringLiteral("ProductKey"), own,
                                          {{QStringLiteral("x.Quantity"), QStringLiteral("Sold")},
                                           {QStringLiteral("x.Quantity * x.UnitPrice"), QStringLiteral("SoldValue")}});
        return {r.figures[0], r.figures[1], d.figures[0], d.figures[1], r.joins + d.joins};
    }
    const QString own = QStringLiteral("x.ProductKey = p.ProductKey");
    return {QStringLiteral("pr.Received"), QStringLiteral("pr.ReceivedCost"), QStringLiteral("ps.Sold"),
            QStringLiteral("ps.SoldValue"),
            lateralSums(QStringLiteral("pr"), QStringLiteral("ReceiverDetail x"), own,
                        {{QStringLiteral("x.ToDayReceiv"), QStringLiteral("Received")},
                         {QStringLiteral("x.ToDayReceiv * x.Costs"), QStringLiteral("ReceivedCost")}})
                + lateralSums(QStringLiteral("ps"), QStringLiteral("InvoiceDetail x"), own,
                              {{QStringLiteral("x.Quantity"), QStringLiteral("Sold")},
                               {QStringLiteral("x.Quantity * x.UnitPrice"), QStringLiteral("SoldValue")}})};
}

// Party totals and balances; the vendor twins differ only in their tables.
QString partySum(const QString& key, const QString& docs, const QString& partyColumn, const QString& amount)
{
    return sumFor(QStringLiteral("d.") + amount, docs + QStringLiteral(" d"),
                  QStringLiteral("d.%1 = c.%2").arg(partyColumn, key));
}

QString partyTotal(const QString& party, const QString& key, const QString& docs, const QString& partyColumn,
                   const QString& amount, const QString& sumName)
{
    return QStringLiteral("SELECT c.%2 AS %2, c.CompanyName AS CompanyName, %3 AS %4 FROM %1 c")
        .arg(party, key, partySum(key, docs, partyColumn, amount), sumName);
}

// A party's card table and the tables of its documents and payments.
struct Party {
    QString table, key, nomer, docs, docParty, payments;
};

// A party's balance. On the server its two sums are read once each per
// party, by a LATERAL read of its documents and one of its payments;
// SQLite reads them by subqueries per row.
QString partyBalance(const Party& p, bool full, SumForm form)
{
    const QString paymentParty = QStringLiteral("Customer");
    QString total = partySum(p.key, p.docs, p.docParty, QStringLiteral("Total"));
    QString paid = partySum(p.key, p.payments, paymentParty, QStringLiteral("PaidAmount"));
    QString joins;
    if (form == SumForm::Grouped) {
        const QString own = QStringLiteral("%1 = c.") + p.key;
        const GroupedSums t = groupedSums(QStringLiteral("pt"), p.docs, p.docParty, own,
                                          {{QStringLiteral("x.Total"), QStringLiteral("Total")}});
        const GroupedSums d = groupedSums(QStringLiteral("pp"), p.payments, paymentParty, own,
                                          {{QStringLiteral("x.PaidAmount"), QStringLiteral("Paid")}});
        total = t.figures.first();
        paid = d.figures.first();
        joins = t.joins + d.joins;
    } else if (form == SumForm::Lateral) {
        total = QStringLiteral("pt.Total");
        paid = QStringLiteral("pp.Paid");
        const auto own = [&p](const QString& column) { return QStringLiteral("x.%1 = c.%2").arg(column, p.key); };
        joins = lateralSums(QStringLiteral("pt"), p.docs + QStringLiteral(" x"), own(p.docParty),
                            {{QStringLiteral("x.Total"), QStringLiteral("Total")}})
            + lateralSums(QStringLiteral("pp"), p.payments + QStringLiteral(" x"), own(paymentParty),
                          {{QStringLiteral("x.PaidAmount"), QStringLiteral("Paid")}});
    }
    const QString& party = p.table;
    const QString& key = p.key;
    const QString& nomer = p.nomer;
    QString cols = QStringLiteral("c.%1 AS CustomerKey, c.%2 AS CustomNomer, c.CompanyName AS CompanyName, "
                                  "c.Phone1 AS Phone1, %4 AS Sum_Total, %5 AS Sum_PaidAmount, "
                                  "%3 AS BalanceDue, c.KeyCode AS KeyCode, ")
                       .arg(key, nomer,
                            round4(QStringLiteral("COALESCE(%1, 0) - COALESCE(%2, 0)").arg(total, paid)), total, paid);
    if (full)
        cols += QStringLiteral("c.BillingAddress1 AS BillingAddress1, c.BillingAddress2 AS BillingAddress2, "
                               "c.BillingAddress3 AS BillingAddress3, c.BillingAddress4 AS BillingAddress4, "
                               "c.Email AS Email, c.Type AS Type, c.PaymentTerm AS PaymentTerm, "
                               "u.UserName AS UserName, c.DateEdit AS DateEdit, c.Web AS Web");
    else
        cols += QStringLiteral("c.Email AS Email");
    QString sql = QStringLiteral("SELECT %1 FROM %2 c").arg(cols, party);
    if (full)
        sql += QStringLiteral(" LEFT JOIN Users u ON u.UserKey = c.UserKey");
    return sql + joins;
}

// A sale order's sums and balance; `more` adds columns, `joins` tables after
// the customer.
QString saleOrder(const QString& more, const QString& joins, SumForm form)
{
    const PaidSum paid = paidSum(QStringLiteral("PaymentDetailO"), QStringLiteral("o.InvKey"), form);
    QString soldJoins;
    const QString sold = oneSum(
        form, QStringLiteral("xs"), QStringLiteral("Invoice"), QStringLiteral("OrdKey"), QStringLiteral("o.InvKey"),
        QStringLiteral("x.Total"),
        sumFor(QStringLiteral("s.Total"), QStringLiteral("Invoice s"), QStringLiteral("s.OrdKey = o.InvKey")), soldJoins);
    return QStringLiteral(
               "SELECT o.InvKey AS InvKey, o.InvNomer AS InvNomer, o.Date AS Date, c.CompanyName AS CompanyName, "
               "o.Total AS Total, %2 AS Sold, %3 AS Paid, %1 AS BalanceDue, o.Customer AS Customer, "
               "o.KeyCode AS KeyCode, c.CustomNomer AS CustomNomer")
               .arg(paid.balance(QStringLiteral("o.Total")), sold, paid.paid)
        + more + QStringLiteral(" FROM SOrder o LEFT JOIN Customer c ON c.CustomerKey = o.Customer") + joins
        + paid.joins + soldJoins;
}

// What was taken from each order line (received or invoiced): one row per
// line key among the taking lines, the first of them standing for its key.
// Written without GROUP BY, a reader asking for one line key (a correlated
// subquery of the open quantities) reaches the index instead of summing every
// line first.
QString takenPerLine(const QString& taken, const QString& rowKey, const QString& lineKey, const QString& quantity)
{
    return QStringLiteral("SELECT r.%2 AS %2, %4 AS Sum_Quantity FROM %1 r "
                          "WHERE r.%3 = (SELECT MIN(y.%3) FROM %1 y WHERE y.%2 = r.%2)")
        .arg(taken, lineKey, rowKey,
             sumFor(QStringLiteral("x.") + quantity, taken + QStringLiteral(" x"),
                    QStringLiteral("x.%1 = r.%1").arg(lineKey)));
}

// Open quantities per product: purchase-order lines less what was received
// under them, sale-order lines less what was invoiced from them, each line
// never below 0. A condition on the product reaches the lines' product index
// in either shape, so the read of one product touches only its lines:
// - PostgreSQL joins each line to what was taken from it and sums per line,
//   then per product: a reader of every product gets grouped joins, and the
//   planner pushes a product condition down through both groupings;
// - SQLite pushes a condition into one grouping only, so it sums the lines
//   per product with what was taken read per line by its index, once per
//   figure (max(), unlike CASE, names it once).
struct OpenPerProduct {
    QString select;
    QString sqliteSelect;
};
OpenPerProduct openPerProduct(const QString& lines, const QString& lineKey, const QString& taken, const QString& takenKey,
                              const QString& takenQuantity, const QString& sumName, bool byDescription)
{
    const auto description = [byDescription](const QString& table, bool named) {
        if (!byDescription)
            return QString();
        return QStringLiteral(", %1.Description%2").arg(table, named ? QStringLiteral(" AS Description") : QString());
    };
    const QString joinedDiff = QStringLiteral("COALESCE(d.Quantity, 0) - COALESCE(%1, 0)")
                                   .arg(sum(QStringLiteral("t.") + takenQuantity));
    const QString perLine =
        QStringLiteral("SELECT d.ProductKey AS ProductKey%1, d.UnitPrice AS UnitPrice, "
                       "CASE WHEN %2 < 0 THEN 0 ELSE %2 END AS Q FROM %3 d LEFT JOIN %4 t ON t.%5 = d.%6 "
                       "GROUP BY d.%6, d.ProductKey%7, d.UnitPrice, d.Quantity")
            .arg(description(QStringLiteral("d"), true), joinedDiff, lines, taken, takenKey, lineKey,
                 description(QStringLiteral("d"), false));
    OpenPerProduct out;
    out.select = QStringLiteral("SELECT l.ProductKey AS ProductKey%1, %2 AS %3, %4 AS Sum_OnOrder FROM (%5) l "
                                "GROUP BY l.ProductKey%6")
                     .arg(description(QStringLiteral("l"), true), sum(QStringLiteral("l.Q")), sumName,
                          sum(QStringLiteral("l.Q * l.UnitPrice")), perLine, description(QStringLiteral("l"), false));
    const QString open = QStringLiteral("max(0, COALESCE(d.Quantity, 0) - COALESCE(%1, 0))")
                             .arg(sumFor(QStringLiteral("t.") + takenQuantity, taken + QStringLiteral(" t"),
                                         QStringLiteral("t.%1 = d.%2").arg(takenKey, lineKey)));
    out.sqliteSelect = QStringLiteral("SELECT d.ProductKey AS ProductKey%1, %2 AS %3, %4 AS Sum_OnOrder FROM %5 d "
                                      "GROUP BY d.ProductKey%6")
                           .arg(description(QStringLiteral("d"), true), sum(open), sumName,
                                sum(QStringLiteral("%1 * d.UnitPrice").arg(open)), lines,
                                description(QStringLiteral("d"), false));
    return out;
}

QString lineView(const QString& table)
{
    return QStringLiteral("SELECT d.InvKey AS InvKey, d.InvDetKey AS InvDetKey, d.ProductCode AS ProductCode, "
                          "d.Description AS Description, d.Taxable AS Taxable, d.Quantity AS Quantity, "
                          "d.UnitPrice AS UnitPrice, d.Extention AS Extention, d.ProductKey AS ProductKey, "
                          "d.InvNomer AS InvNomer, d.Serial AS Serial, %1 AS DescriptionS FROM %2 d")
        .arg(descriptionS(QStringLiteral("d")), table);
}

QList<ViewDefinition> buildViews()
{
    QList<ViewDefinition> v;
    const auto add = [&v](const char* name, const QString& select, QStringList deps = {}, QString sqliteSelect = {},
                          QString grouped = {}) {
        v.append({QString::fromLatin1(name), select, std::move(deps), std::move(sqliteSelect), std::move(grouped)});
    };
    // A view whose sums take another shape on the server than on SQLite, and
    // its grouped form for a list sorted by a figure.
    const auto addBoth = [&add](const char* name, const std::function<QString(SumForm)>& build,
                                QStringList deps = {}) {
        const QString perRow = build(SumForm::PerRow);
        const QString lateral = build(SumForm::Lateral);
        add(name, lateral, std::move(deps), perRow == lateral ? QString() : perRow, build(SumForm::Grouped));
    };

    add("CustomerTotal", partyTotal(QStringLiteral("Customer"), QStringLiteral("CustomerKey"), QStringLiteral("Invoice"),
                                    QStringLiteral("Customer"), QStringLiteral("Total"), QStringLiteral("Sum_Total")));
    add("CustomerPaid", partyTotal(QStringLiteral("Customer"), QStringLiteral("CustomerKey"), QStringLiteral("Payment"),
                                   QStringLiteral("Customer"), QStringLiteral("PaidAmount"), QStringLiteral("Sum_PaidAmount")));
    const Party customer{QStringLiteral("Customer"), QStringLiteral("CustomerKey"), QStringLiteral("CustomNomer"),
                         QStringLiteral("Invoice"), QStringLiteral("Customer"), QStringLiteral("Payment")};
    const Party vendor{QStringLiteral("Vendor"), QStringLiteral("VendorKey"), QStringLiteral("VendorNomer"),
                       QStringLiteral("Receiver"), QStringLiteral("Vendor"), QStringLiteral("PaymentVen")};
    addBoth("CustomerBalance", [&customer](SumForm form) { return partyBalance(customer, true, form); });
    addBoth("CustomerBalance0", [&customer](SumForm form) { return partyBalance(customer, false, form); });

    for (const auto& [name, table, kind] :
         {std::tuple{"PaymentDetaili", "PaymentDetail", "Invoice"}, {"PaymentDetailO", "PaymentDetail", "Order"},
          {"PaymentDetailVenO", "PaymentDetailVen", "POrder"}, {"PaymentDetailVenR", "PaymentDetailVen", "Receive"}}) {
        const QString t = QString::fromLatin1(table);
        const QString k = QString::fromLatin1(kind);
        add(name, paymentRowsOfKind(t, k, true), {}, paymentRowsOfKind(t, k, false));
    }

    const auto invoicePaid = [](SumForm form) {
        return paidSum(QStringLiteral("PaymentDetaili"), QStringLiteral("i.InvKey"), form);
    };
    const QString invSources = QStringLiteral(" FROM Invoice i LEFT JOIN Customer c ON c.CustomerKey = i.Customer");
    addBoth(
        "InvPay",
        [&](SumForm form) {
            const PaidSum paid = invoicePaid(form);
            return QStringLiteral(
                       "SELECT i.InvKey AS InvKey, i.InvNomer AS InvNomer, %2 AS Paid, c.CustomNomer AS CustomNomer, "
                       "c.CompanyName AS CompanyName, c.KeyCode AS CustGroup, i.Total AS Total, %1 AS BalanceDue, "
                       "i.Date AS Date, i.Customer AS Customer, i.KeyCode AS KeyCode, i.Discount AS Discount, "
                       "i.SubTotal AS SubTotal, i.Shipping AS Shipping, i.TaxRate AS TaxRate, i.Tax AS Tax, "
                       "i.OrdNomer AS OrdNomer, i.TaxRate2 AS TaxRate2, i.Tax2 AS Tax2, u.UserName AS UserName, "
                       "i.DateEdit AS DateEdit")
                       .arg(paid.balance(QStringLiteral("i.Total")), paid.paid)
                + invSources + QStringLiteral(" LEFT JOIN Users u ON u.UserKey = i.UserKey") + paid.joins;
        },
        {QStringLiteral("PaymentDetaili")});
    addBoth(
        "InvPay0",
        [&](SumForm form) {
            const PaidSum paid = invoicePaid(form);
            return QStringLiteral(
                       "SELECT i.InvKey AS InvKey, i.InvNomer AS InvNomer, i.Date AS Date, i.Customer AS Customer, "
                       "c.CompanyName AS CompanyName, %1 AS BalanceDue, i.Total AS Total, %2 AS Paid, "
                       "i.KeyCode AS KeyCode, i.OrdNomer AS OrdNomer")
                       .arg(paid.balance(QStringLiteral("i.Total")), paid.paid)
                + invSources + paid.joins;
        },
        {QStringLiteral("PaymentDetaili")});

    // A payment's applied rows, summed per payment so one payment reads only
    // its own rows. The plain comparison reaches SQLite's (case-blind) index
    // of the number, the lower() one PostgreSQL's; together they pair the
    // numbers exactly as PostgreSQL always did, and SQLite for every number
    // written in plain letters.
    const QString samePayment = QStringLiteral("%1 = p.PaymentNomer AND lower(%1) = lower(p.PaymentNomer)");
    // The applied amount and the balance of a payment's rows, and the joins
    // they need: on the server both taken by one read of the rows.
    const auto appliedSums = [samePayment](const QString& rows, SumForm form) {
        const QList<std::pair<QString, QString>> sums{{QStringLiteral("x.PaidAmount"), QStringLiteral("ApplyAmount")},
                                                      {QStringLiteral("x.BalanceDue"), QStringLiteral("BalanceDue")}};
        if (form == SumForm::Grouped)
            return groupedSums(QStringLiteral("pa"), rows, QStringLiteral("PaymentNomer"), samePayment, sums);
        const QString own = QString(samePayment).replace(QStringLiteral("%1"), QStringLiteral("x.PaymentNomer"));
        if (form == SumForm::Lateral)
            return GroupedSums{{QStringLiteral("pa.ApplyAmount"), QStringLiteral("pa.BalanceDue")},
                               lateralSums(QStringLiteral("pa"), rows + QStringLiteral(" x"), own, sums)};
        GroupedSums out;
        for (const auto& [expr, name] : sums)
            out.figures << sumFor(expr, rows + QStringLiteral(" x"), own);
        return out;
    };
    // A payment's rows with their applied amount and balance: the customers'
    // payments and the vendors' alike, each with its party's number.
    const auto appliedPayments = [&appliedSums](const QString& payments, const QString& rows, const QString& party,
                                                const QString& middle, const QString& partyJoin) {
        return [=, &appliedSums](SumForm form) {
            const GroupedSums applied = appliedSums(rows, form);
            return QStringLiteral(
                       "SELECT p.PaymentKey AS InvKey, p.PaymentNomer AS InvNomer, p.Date AS Date, p.Customer AS Customer, "
                       "%1, p.PaidAmount AS Total, %2 AS ApplyAmount, %3, "
                       "p.PaymentKind AS PaymentKind, p.DatePaid AS DatePaid, u.UserName AS UserName, "
                       "p.DateEdit AS DateEdit, %4 AS BalanceDue FROM %5 p")
                       .arg(party, applied.figures[0], middle, applied.figures[1], payments)
                + QStringLiteral(" LEFT JOIN ") + partyJoin + QStringLiteral(" LEFT JOIN Users u ON u.UserKey = p.UserKey")
                + applied.joins;
        };
    };
    addBoth("PaymentApply",
            appliedPayments(QStringLiteral("Payment"), QStringLiteral("PaymentDetail"),
                            QStringLiteral("c.CompanyName AS CompanyName, c.CustomNomer AS CustomNomer"),
                            QStringLiteral("p.Deposit AS Deposit, p.KeyCode AS KeyCode"),
                            QStringLiteral("Customer c ON c.CustomerKey = p.Customer")));

    add("OnOrdered1",
        // Received quantities count: a receiving line's Quantity is the quantity
        // ordered on its purchase-order line, the same for every partial receipt.
        takenPerLine(QStringLiteral("ReceiverDetail"), QStringLiteral("RecDetKey"), QStringLiteral("POrdDetKey"),
                     QStringLiteral("ToDayReceiv")));
    for (const bool byDescription : {true, false}) {
        const OpenPerProduct o =
            openPerProduct(QStringLiteral("POrderDetail"), QStringLiteral("POrdDetKey"), QStringLiteral("ReceiverDetail"),
                           QStringLiteral("POrdDetKey"), QStringLiteral("ToDayReceiv"), QStringLiteral("OnOrde"),
                           byDescription);
        add(byDescription ? "OnOrder" : "OnOrder2", o.select, {}, o.sqliteSelect);
    }

    addBoth("OrderSale", [](SumForm form) { return saleOrder({}, {}, form); }, {QStringLiteral("PaymentDetailO")});

    add("pAllocated1",
        takenPerLine(QStringLiteral("InvoiceDetail"), QStringLiteral("InvDetKey"), QStringLiteral("OrdDetKey"),
                     QStringLiteral("Quantity")));
    const OpenPerProduct allocated =
        openPerProduct(QStringLiteral("OrderDetail"), QStringLiteral("InvDetKey"), QStringLiteral("InvoiceDetail"),
                       QStringLiteral("OrdDetKey"), QStringLiteral("Quantity"), QStringLiteral("sAllocated"), false);
    add("pAllocated", allocated.select, {}, allocated.sqliteSelect);

    addBoth("PaymentAppVen",
            appliedPayments(QStringLiteral("PaymentVen"), QStringLiteral("PaymentDetailVen"),
                            QStringLiteral("v.CompanyName AS CompanyName, v.VendorNomer AS VendorNomer"),
                            QStringLiteral("p.KeyCode AS KeyCode, p.Deposit AS Deposit"),
                            QStringLiteral("Vendor v ON v.VendorKey = p.Customer")));

    add("ReceivbyPO", QStringLiteral("SELECT POrdKey, %1 AS SumTotal FROM Receiver GROUP BY POrdKey")
                          .arg(sum(QStringLiteral("Total"))));
    addBoth(
        "POrderPay",
        [](SumForm form) {
            const PaidSum paid = paidSum(QStringLiteral("PaymentDetailVenO"), QStringLiteral("o.POrdKey"), form);
            QString receivedJoins;
            const QString received =
                oneSum(form, QStringLiteral("xr"), QStringLiteral("Receiver"), QStringLiteral("POrdKey"),
                       QStringLiteral("o.POrdKey"), QStringLiteral("x.Total"),
                       sumFor(QStringLiteral("rb.Total"), QStringLiteral("Receiver rb"),
                              QStringLiteral("rb.POrdKey = o.POrdKey")),
                       receivedJoins);
            return QStringLiteral(
                       "SELECT o.POrdKey AS InvKey, o.POrdNomer AS InvNomer, o.Date AS Date, o.DateRequired AS DateRequired, "
                       "v.VendorNomer AS CustomNomer, v.CompanyName AS CompanyName, %1 AS BalanceDue, o.Total AS Total, "
                       "%2 AS Paid, %3 AS Received, o.KeyCode AS KeyCode, o.Vendor AS Customer, "
                       "o.Discount AS Discount, o.SubTotal AS SubTotal, o.Shipping AS Shipping, o.Tax AS Tax, "
                       "o.Tax2 AS Tax2, u.UserName AS UserName, o.DateEdit AS DateEdit "
                       "FROM POrder o "
                       "LEFT JOIN Vendor v ON v.VendorKey = o.Vendor LEFT JOIN Users u ON u.UserKey = o.UserKey")
                       .arg(paid.balance(QStringLiteral("o.Total")), paid.paid, received)
                + paid.joins + receivedJoins;
        },
        {QStringLiteral("PaymentDetailVenO")});

    add("POrderReport",
        QStringLiteral("SELECT p.StorageLoc AS StorageLoc, p.KeyCode AS KeyCode, d.ProductCode AS ProductCode, "
                       "d.Description AS Description, o.Date AS Date, o.POrdNomer AS POrdNomer, "
                       "v.VendorNomer AS VendorNomer, v.CompanyName AS CompanyName, d.Quantity AS Quantity, "
                       "d.UnitPrice AS UnitPrice, d.Extention AS Extention, d.Taxable AS Taxable, "
                       "r.ToDayReceiv AS ToDayReceiv FROM POrderDetail d "
                       "LEFT JOIN POrder o ON o.POrdNomer = d.POrdNomer LEFT JOIN Vendor v ON v.VendorKey = o.Vendor "
                       "LEFT JOIN ReceiverDetail r ON r.POrdDetKey = d.POrdDetKey "
                       "LEFT JOIN Product p ON p.ProductKey = d.ProductKey"));

    add("PurchasePr", QStringLiteral("SELECT ProductKey, %1 AS Sum_ToDayReceiv, %2 AS Sum_Paid "
                                     "FROM ReceiverDetail GROUP BY ProductKey")
                          .arg(sum(QStringLiteral("ToDayReceiv")), sum(QStringLiteral("ToDayReceiv * Costs"))));
    add("SalePr", QStringLiteral("SELECT ProductKey, %1 AS Sum_Quantity, %2 AS Sum_Sale "
                                 "FROM InvoiceDetail GROUP BY ProductKey")
                      .arg(sum(QStringLiteral("Quantity")), sum(QStringLiteral("Quantity * UnitPrice"))));
    addBoth("ProdOnHand", [](SumForm form) {
        const ProductSums f = productSums(form);
        return QStringLiteral("SELECT p.ProductKey AS ProductKey, %2 AS Sum_ToDayReceiv, %3 AS Sum_Paid, "
                              "%4 AS Sum_Quantity, %5 AS Sum_Sale, %1 AS OnHand FROM Product p")
                   .arg(onHandOf(f.received, f.sold), f.received, f.receivedCost, f.sold, f.soldValue)
            + f.joins;
    });
    addBoth("Stock", [](SumForm form) {
        const ProductSums f = productSums(form);
        return QStringLiteral(
                   "SELECT p.ProductKey AS CustomerKey, p.ProductCode AS CustomNomer, p.InvDescription AS CompanyName, "
                   "p.SalesPrice AS SalesPrice, %1 AS On_Hand, p.YourCost AS YourCost, p.StorageLoc AS StorageLoc, "
                   "p.ListPrice AS ListPrice, %2 AS Sum_ToDayReceiv, %3 AS Sum_Quantity, "
                   "%4 AS Sum_Paid, %5 AS Sum_Sale, p.KeyCode AS KeyCode, p.TaxInv AS TaxInv FROM Product p")
                   .arg(onHandOf(f.received, f.sold), f.received, f.sold, f.receivedCost, f.soldValue)
            + f.joins;
    });

    add("InvoiceDetailq", lineView(QStringLiteral("InvoiceDetail")));
    add("OrderDetailq", lineView(QStringLiteral("OrderDetail")));
    add("ReceiverDetailq",
        QStringLiteral("SELECT d.RecDetKey AS RecDetKey, d.ReceiverNomer AS ReceiverNomer, d.ProductCode AS ProductCode, "
                       "d.Description AS Description, %1 AS DescriptionS, d.Taxable AS Taxable, "
                       "d.ToDayReceiv AS ToDayReceiv, d.Costs AS Costs, d.Costs * d.ToDayReceiv AS Extention "
                       "FROM ReceiverDetail d")
            .arg(descriptionS(QStringLiteral("d"))));

    // With d = SubTotal - Discount (the lines' sum before the discount).
    const QString d = QStringLiteral("(i.SubTotal - i.Discount)");
    const QString salesReal = QStringLiteral("CASE WHEN %1 = 0 THEN 0 ELSE d.UnitPrice * i.SubTotal / %1 END").arg(d);
    add("Profit",
        QStringLiteral("SELECT p.StorageLoc AS StorageLoc, p.KeyCode AS KeyCode, d.ProductCode AS ProductCode, "
                       "d.Description AS Description, d.Quantity AS Quantity, d.UnitPrice AS UnitPrice, "
                       "%1 AS SalesReal, p.YourCost AS YourCost, i.KeyCode AS InvGroup, i.InvNomer AS InvNomer, "
                       "i.Date AS Date, i.Discount AS Discount, i.SubTotal AS SubTotal, c.KeyCode AS CustGroup, "
                       "c.CustomNomer AS CustomNomer, c.CompanyName AS CompanyName, "
                       "CASE WHEN %2 = 0 THEN 0 ELSE d.UnitPrice * i.Discount / (i.Discount - i.SubTotal) END AS DiscProduct, "
                       "((%1) - p.YourCost) * d.Quantity AS ProfitProduct "
                       "FROM InvoiceDetail d LEFT JOIN Product p ON p.ProductKey = d.ProductKey "
                       "LEFT JOIN Invoice i ON i.InvNomer = d.InvNomer LEFT JOIN Customer c ON c.CustomerKey = i.Customer")
            .arg(salesReal, d));

    const auto receivingPaid = [](SumForm form) {
        return paidSum(QStringLiteral("PaymentDetailVenR"), QStringLiteral("r.ReceiverKey"), form);
    };
    addBoth(
        "ReceivListReport",
        [&](SumForm form) {
            const PaidSum paid = receivingPaid(form);
            return QStringLiteral(
                       "SELECT r.ReceiverKey AS ReceiverKey, r.ReceiverNomer AS ReceiverNomer, %2 AS Paid, "
                       "v.CompanyName AS CompanyName, v.VendorNomer AS VendorNomer, v.KeyCode AS VendGroup, "
                       "r.Total AS Total, r.Date AS Date, %1 AS BalanceDue, r.DateReceived AS DateReceived, "
                       "r.Vendor AS Vendor, r.VendorInv AS VendorInv, r.Discount AS Discount, r.SubTotal AS SubTotal, "
                       "r.Shipping AS Shipping, r.Tax AS Tax, r.POrdNomer AS POrdNomer, r.KeyCode AS KeyCode, "
                       "r.DateEdit AS DateEdit, u.UserName AS UserName, o.Total AS POTotal, o.Date AS PODate, "
                       "o.DateRequired AS DateRequired "
                       "FROM Receiver r LEFT JOIN Vendor v ON v.VendorKey = r.Vendor "
                       "LEFT JOIN POrder o ON o.POrdKey = r.POrdKey LEFT JOIN Users u ON u.UserKey = r.UserKey")
                       .arg(paid.balance(QStringLiteral("r.Total")), paid.paid)
                + paid.joins;
        },
        {QStringLiteral("PaymentDetailVenR")});
    addBoth(
        "ReceivPay",
        [&](SumForm form) {
            const PaidSum paid = receivingPaid(form);
            return QStringLiteral(
                       "SELECT r.ReceiverKey AS InvKey, r.ReceiverNomer AS InvNomer, r.Date AS Date, "
                       "v.VendorNomer AS CustomNomer, v.CompanyName AS CompanyName, r.Total AS Total, %2 AS Paid, "
                       "r.Vendor AS Customer, r.VendorInv AS VendorInv, r.KeyCode AS KeyCode, %1 AS BalanceDue "
                       "FROM Receiver r LEFT JOIN Vendor v ON v.VendorKey = r.Vendor")
                       .arg(paid.balance(QStringLiteral("r.Total")), paid.paid)
                + paid.joins;
        },
        {QStringLiteral("PaymentDetailVenR")});
    add("ReceivReport",
        QStringLiteral("SELECT d.ProductCode AS ProductCode, d.Description AS Description, d.Quantity AS Quantity, "
                       "d.UnitPrice AS UnitPrice, d.ToDayReceiv AS ToDayReceiv, d.Costs AS Costs, "
                       "d.ReceivPrice AS ReceivPrice, r.Vendor AS Vendor, v.CompanyName AS CompanyName, "
                       "v.VendorNomer AS VendorNomer, r.POrdNomer AS POrdNomer, r.DateReceived AS DateReceived, "
                       "p.StorageLoc AS StorageLoc, p.KeyCode AS KeyCode, r.ReceiverNomer AS ReceiverNomer, "
                       "COALESCE(d.ToDayReceiv, 0) * COALESCE(d.ReceivPrice, 0) AS ReceivValue, "
                       "r.KeyCode AS ReceivGroup, d.Serial AS Serial "
                       "FROM ReceiverDetail d LEFT JOIN Receiver r ON r.ReceiverNomer = d.ReceiverNomer "
                       "LEFT JOIN Vendor v ON v.VendorKey = r.Vendor LEFT JOIN Product p ON p.ProductKey = d.ProductKey"));
    add("SalesReport",
        QStringLiteral("SELECT p.StorageLoc AS StorageLoc, p.KeyCode AS KeyCode, d.ProductCode AS ProductCode, "
                       "d.Description AS Description, d.Quantity AS Quantity, d.UnitPrice AS UnitPrice, "
                       "d.Extention AS Extention, d.Taxable AS Taxable, d.InvNomer AS InvNomer, i.Date AS Date, "
                       "c.CustomNomer AS CustomNomer, c.CompanyName AS CompanyName, d.Serial AS Serial, "
                       "i.DiscountProc AS DiscountProc, %1 AS DiscountPrice, %2 AS DiscountExtention, "
                       "i.Salesperson AS Salesperson "
                       "FROM InvoiceDetail d LEFT JOIN Invoice i ON i.InvNomer = d.InvNomer "
                       "LEFT JOIN Customer c ON c.CustomerKey = i.Customer LEFT JOIN Product p ON p.ProductKey = d.ProductKey")
            // Rounded like every other figure of the views (no -0, no 122.92500000000001).
            .arg(round4(QStringLiteral("(1 - i.DiscountProc / 100.0) * d.UnitPrice")),
                 round4(QStringLiteral("(1 - i.DiscountProc / 100.0) * d.UnitPrice * d.Quantity"))));

    // The report views read every product: they join the per-product sums
    // once (a grouped read of each kind of line) rather than summing each
    // product's lines apart. On order counts per product, not per
    // description (as OnOrder groups), so each product is one row.
    const auto joinedPerProduct = [](const QStringList& views) {
        const char* const alias[] = {"r", "s", "o", "a"};
        QString out;
        for (int i = 0; i < views.size(); ++i)
            out += QStringLiteral(" LEFT JOIN %1 %2 ON %2.ProductKey = p.ProductKey")
                       .arg(views[i], QLatin1String(alias[i]));
        return out;
    };
    const QStringList reorderReads{QStringLiteral("PurchasePr"), QStringLiteral("SalePr"), QStringLiteral("OnOrder2")};
    const QString received = QStringLiteral("r.Sum_ToDayReceiv");
    const QString sold = QStringLiteral("s.Sum_Quantity");
    const QString reorderOnHand = round4(QStringLiteral("COALESCE(%1, 0) - COALESCE(%2, 0)").arg(received, sold));
    add("ReorderReport",
        QStringLiteral("SELECT p.StorageLoc AS StorageLoc, p.KeyCode AS KeyCode, p.ProductCode AS ProductCode, "
                       "p.InvDescription AS InvDescription, p.PODescription AS PODescription, p.PrefVendor AS PrefVendor, "
                       "p.YourCost AS YourCost, p.ListPrice AS ListPrice, %1 AS OnHand, "
                       "CASE WHEN p.TaxPo = 0 THEN 'N' ELSE 'Y' END AS Tax, COALESCE(o.OnOrde, 0) AS OnOrdered, "
                       "p.MinQuantity AS MinQuantity, p.MaxQuantity AS MaxQuantity, p.TargetQuantity AS TargetQuantity, "
                       "%2 AS Reorder, COALESCE(p.YourCost, 0) * (%2) AS ReorderAmount, "
                       "round4((%1) - p.MaxQuantity) AS Overstock, "
                       "COALESCE(p.YourCost, 0) * round4((%1) - p.MaxQuantity) AS OverstockAmount "
                       "FROM Product p")
                .arg(reorderOnHand,
                     round4(QStringLiteral("p.TargetQuantity - COALESCE(%1, 0) + COALESCE(%2, 0) - COALESCE(o.OnOrde, 0)")
                                .arg(received, sold))) +
            joinedPerProduct(reorderReads),
        reorderReads);

    add("VendorTotal", partyTotal(QStringLiteral("Vendor"), QStringLiteral("VendorKey"), QStringLiteral("Receiver"),
                                  QStringLiteral("Vendor"), QStringLiteral("Total"), QStringLiteral("Sum_Total")));
    add("VendorPaid", partyTotal(QStringLiteral("Vendor"), QStringLiteral("VendorKey"), QStringLiteral("PaymentVen"),
                                 QStringLiteral("Customer"), QStringLiteral("PaidAmount"), QStringLiteral("Sum_PaidAmount")));
    addBoth("VendorBalance0", [&vendor](SumForm form) { return partyBalance(vendor, false, form); });
    addBoth("VendorBalance", [&vendor](SumForm form) { return partyBalance(vendor, true, form); });

    addBoth(
        "SOrderReport",
        [](SumForm form) {
            return saleOrder(QStringLiteral(", o.Discount AS Discount, o.SubTotal AS SubTotal, o.Shipping AS Shipping, "
                                            "o.Tax AS Tax, o.Tax2 AS Tax2, o.DateEdit AS DateEdit, u.UserName AS UserName"),
                             QStringLiteral(" LEFT JOIN Users u ON u.UserKey = o.UserKey"), form);
        },
        {QStringLiteral("PaymentDetailO")});

    const QStringList inventoryReads = reorderReads + QStringList{QStringLiteral("pAllocated")};
    const QString inventoryOnHand = onHandOf(received, sold);
    add("InvReport",
        QStringLiteral("SELECT p.ProductKey AS ProductKey, p.ProductCode AS ProductCode, p.InvDescription AS InvDescription, "
                       "p.SalesPrice AS SalesPrice, p.YourCost AS YourCost, p.StorageLoc AS StorageLoc, "
                       "p.ListPrice AS ListPrice, u.UserName AS UserName, p.DateEdit AS DateEdit, %1 AS OnHand, "
                       "r.Sum_Paid AS Sum_Paid, s.Sum_Sale AS Sum_Sale, p.KeyCode AS KeyCode, p.TaxInv AS TaxInv, "
                       "COALESCE(p.YourCost, 0) * %1 AS CostValue, o.OnOrde AS OnOrde, "
                       "a.sAllocated AS sAllocated, COALESCE(p.SalesPrice, 0) * %1 AS SalesValue "
                       "FROM Product p LEFT JOIN Users u ON u.UserKey = p.UserKey")
                .arg(inventoryOnHand) +
            joinedPerProduct(inventoryReads),
        inventoryReads);
    return v;
}

} // namespace

const QList<ViewDefinition>& ViewDefinitions::all()
{
    static const QList<ViewDefinition> views = buildViews();
    return views;
}

QStringList ViewDefinitions::names()
{
    QStringList out;
    for (const ViewDefinition& v : all())
        out << v.name;
    return out;
}

const ViewDefinition* ViewDefinitions::find(const QString& name)
{
    for (const ViewDefinition& v : all())
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

namespace {

// The SELECT with each round4(x) turned into SQLite's round(x, 4); "+ 0.0"
// turns its -0 into 0, as round4 does.
QString withBuiltInRound(const QString& sql)
{
    static const QString call = QStringLiteral("round4(");
    QString out;
    out.reserve(sql.size() + 64);
    std::vector<int> rounds;   // the paren depth each open round4 began at
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && QStringView(sql).mid(i, call.size()) == call
            && (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == QLatin1Char('_')))) {
            out += QStringLiteral("(round(");
            rounds.push_back(++depth);
            i += call.size() - 1;
            continue;
        }
        if (!quoted && c == QLatin1Char('(')) {
            ++depth;
        } else if (!quoted && c == QLatin1Char(')')) {
            const bool closesRound = !rounds.empty() && rounds.back() == depth;
            --depth;
            if (closesRound) {
                out += QStringLiteral(", 4) + 0.0)");
                rounds.pop_back();
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

QString ViewDefinitions::createStatement(const QString& name, DbEngine engine)
{
    const ViewDefinition* v = find(name);
    if (!v)
        return {};
    if (engine == DbEngine::Postgres)
        return QStringLiteral("CREATE VIEW %1 AS %2").arg(v->name, v->select);
    const QString select = withBuiltInRound(v->sqliteSelect.isEmpty() ? v->select : v->sqliteSelect);
    return QStringLiteral("CREATE VIEW %1 AS %2").arg(v->name, select);
}

QString ViewDefinitions::groupedSelect(const QString& name, DbEngine engine)
{
    const ViewDefinition* v = find(name);
    if (!v || v->groupedSelect.isEmpty())
        return {};
    return engine == DbEngine::Postgres ? v->groupedSelect : withBuiltInRound(v->groupedSelect);
}

QStringList ViewDefinitions::dependents(const QString& name)
{
    const ViewDefinition* root = find(name);
    if (!root)
        return {};
    // Creation order puts every reader after what it reads, so one pass finds
    // the readers of readers too.
    QSet<QString> hit{root->name};
    QStringList out;
    for (const ViewDefinition& v : all()) {
        for (const QString& dep : v.dependsOn) {
            if (hit.contains(dep)) {
                hit.insert(v.name);
                out << v.name;
                break;
            }
        }
    }
    return out;
}

bool ViewDefinitions::createAll(Database& db)
{
    return recreate(db, names());
}

QString ViewDefinitions::signature(const QString& name, DbEngine engine)
{
    const QString create = createStatement(name, engine);
    if (create.isEmpty())
        return {};
    // SQLite keeps the statement's own text; PostgreSQL rewrites it, so it
    // keeps a digest of it (and of the rounding function the views call).
    if (engine == DbEngine::Sqlite)
        return create;
    const QByteArray digest =
        QCryptographicHash::hash((create + EngineFunctions::postgresRound4()).toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("zorvel view ") + QString::fromLatin1(digest.toHex());
}

QHash<QString, QString> ViewDefinitions::stored(Database& db)
{
    const QString sql = db.isPostgres()
        ? QStringLiteral("SELECT lower(c.relname), obj_description(c.oid, 'pg_class') FROM pg_class c "
                         "WHERE c.relkind = 'v' AND c.relnamespace = current_schema()::regnamespace")
        : QStringLiteral("SELECT lower(name), sql FROM sqlite_master WHERE type = 'view'");
    QHash<QString, QString> out;
    if (auto q = db.query(sql)) {
        while (q->next())
            out.insert(q->value(0).toString(), q->value(1).toString());
    }
    return out;
}

namespace {

// Views of the schema that read the given ones and are no views of ours, as
// "reader (reads view)"; PostgreSQL keeps the dependencies.
QStringList foreignReaders(Database& db, const QSet<QString>& chosen)
{
    auto q = db.query(QStringLiteral(
        "SELECT DISTINCT v.relname, s.relname FROM pg_depend d "
        "JOIN pg_rewrite r ON r.oid = d.objid JOIN pg_class v ON v.oid = r.ev_class "
        "JOIN pg_class s ON s.oid = d.refobjid "
        "WHERE d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass "
        "AND s.relkind = 'v' AND v.oid <> s.oid AND s.relnamespace = current_schema()::regnamespace"));
    QSet<QString> chosenLower;
    for (const QString& n : chosen)
        chosenLower.insert(n.toLower());
    QStringList out;
    while (q && q->next()) {
        const QString reader = q->value(0).toString();
        const QString read = q->value(1).toString();
        if (chosenLower.contains(read.toLower()) && !ViewDefinitions::find(reader))
            out << QStringLiteral("%1 (reads %2)").arg(reader, read);
    }
    out.sort();
    return out;
}

} // namespace

bool ViewDefinitions::recreate(Database& db, const QStringList& requested)
{
    QSet<QString> chosen;
    for (const QString& name : requested) {
        const ViewDefinition* v = find(name);
        if (!v) {
            db.addError(QString(), QStringLiteral("Unknown view: %1").arg(name));
            return false;
        }
        chosen.insert(v->name);
        for (const QString& d : dependents(v->name))
            chosen.insert(d);
    }

    Transaction tx(db);
    if (!tx.started())
        return false;
    const QList<ViewDefinition>& views = all();
    const bool pg = db.isPostgres();
    bool roundingMade = false;
    if (pg) {
        // Dropping our views would take a user's own view that reads one of
        // them along, for good.
        const QStringList foreign = foreignReaders(db, chosen);
        if (!foreign.isEmpty()) {
            db.addError(QString(),
                        QStringLiteral("The program must re-create its views, but these views of the database "
                                       "read them and would be lost: %1. Remove or change them and connect again.")
                            .arg(foreign.join(QStringLiteral(", "))));
            return false;
        }
        // Made anew only when missing: the rights set on it by hand stay.
        const qsizetype errors = db.errors().size();
        roundingMade = !db.scalar(QStringLiteral("SELECT to_regprocedure(?) IS NOT NULL"),
                                  {EngineFunctions::PostgresRound4}, true)
                            .toBool();
        if (db.errors().size() > errors || !db.exec(EngineFunctions::postgresRound4()))
            return false;
    }
    // Dropping a view loses the rights other logins held on it, and a view
    // made new has none: a desk that owns none of them could not read them.
    const std::optional<ObjectRights> rights = ObjectRights::read(db, ObjectRights::Kind::View);
    if (!rights)
        return false;
    // Readers go before what they read. PostgreSQL refuses to drop a view that
    // another still reads; an older database may hold our views in another
    // shape, reading each other otherwise: they go along and are made again below.
    const QString cascade = pg ? QStringLiteral(" CASCADE") : QString();
    for (auto it = views.crbegin(); it != views.crend(); ++it) {
        if (chosen.contains(it->name) && !db.exec(QStringLiteral("DROP VIEW IF EXISTS %1%2").arg(it->name, cascade)))
            return false;
    }
    for (const ViewDefinition& v : views) {
        if (!chosen.contains(v.name) && !exists(db, v.name))
            chosen.insert(v.name);
    }
    for (const ViewDefinition& v : views) {
        if (!chosen.contains(v.name))
            continue;
        if (!db.exec(createStatement(v.name, db.engine())))
            return false;
        if (pg && !db.exec(QStringLiteral("COMMENT ON VIEW %1 IS '%2'").arg(v.name, signature(v.name, db.engine()))))
            return false;
        if (!rights->grantOn(db, v.name))
            return false;
    }
    // The views call the rounding with their readers' rights.
    if (pg
        && !(roundingMade ? rights->grantExecuteOn(db, EngineFunctions::PostgresRound4)
                          : rights->handFunctionToOwner(db, EngineFunctions::PostgresRound4)))
        return false;
    return tx.commit();
}

bool ViewDefinitions::exists(Database& db, const QString& name)
{
    return DatabaseSchema::ViewExists(name, db);
}
