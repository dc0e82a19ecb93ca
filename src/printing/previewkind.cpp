/*
 * Maps each kind word to one row of a fixed table of twelve kinds and builds that kind's SQL from
 * the row. find resolves a word to a row; headerQuery and paidQuery then format the row's table,
 * key column and paid view into statements with one bound parameter for the key. A row with an
 * empty table (the label sheet) or an empty paid view yields an empty query instead.
 */
#include "printing/previewkind.h"
#include <array>

namespace {
using F = PreviewKind::Family;

const std::array<PreviewKind, 12>& kinds()
{
    // Built once, on the first call. The fields run in PreviewKind's order: word, family, table,
    // key column, paid view, fixed, templated. The pointers find returns point into this table, so
    // they stay valid for the program's life.
    static const std::array<PreviewKind, 12> table{{
        {QStringLiteral("Order"), F::Document, QStringLiteral("SOrder"), QStringLiteral("InvKey"),
         QStringLiteral("OrderSale"), true, true},
        {QStringLiteral("Invoice"), F::Document, QStringLiteral("Invoice"), QStringLiteral("InvKey"),
         QStringLiteral("InvPay"), true, true},
        {QStringLiteral("POrder"), F::Document, QStringLiteral("POrder"), QStringLiteral("POrdKey"),
         QStringLiteral("POrderPay"), true, true},
        {QStringLiteral("Receiver"), F::Document, QStringLiteral("Receiver"), QStringLiteral("ReceiverKey"),
         QStringLiteral("ReceivPay"), true, true},
        {QStringLiteral("Payment"), F::Payment, QStringLiteral("Payment"), QStringLiteral("PaymentKey"), {}, true,
         true},
        {QStringLiteral("PaymentVen"), F::Payment, QStringLiteral("PaymentVen"), QStringLiteral("PaymentKey"), {},
         true, true},
        {QStringLiteral("Customer"), F::Statement, QStringLiteral("CustomerBalance"), QStringLiteral("CustomerKey"),
         {}, true, false},
        {QStringLiteral("Vendor"), F::Statement, QStringLiteral("VendorBalance"), QStringLiteral("CustomerKey"), {},
         true, false},
        {QStringLiteral("Product"), F::LabelRecord, QStringLiteral("Product"), QStringLiteral("ProductKey"), {},
         false, true},
        {QStringLiteral("CustomerLabel"), F::LabelRecord, QStringLiteral("Customer"), QStringLiteral("CustomerKey"),
         {}, false, true},
        {QStringLiteral("VendorLabel"), F::LabelRecord, QStringLiteral("Vendor"), QStringLiteral("VendorKey"), {},
         false, true},
        {QStringLiteral("Label"), F::LabelSheet, {}, {}, {}, true, false},
    }};
    return table;
}
}

const PreviewKind* PreviewKind::find(const QString& word)
{
    QString w = word;
    if (w == QLatin1String("PaymentOrd"))
        w = QStringLiteral("Payment");
    else if (w == QLatin1String("PaymentVenOrd"))
        w = QStringLiteral("PaymentVen");
    // A linear search over the twelve rows; the match is exact and case-sensitive.
    for (const PreviewKind& k : kinds())
        if (k.word == w)
            return &k;
    return nullptr;
}

QString PreviewKind::headerQuery() const
{
    if (table.isEmpty())
        return {};
    return QStringLiteral("select * from %1 where %2 = ?").arg(table, keyColumn);
}

QString PreviewKind::paidQuery(bool templateMode) const
{
    if (paidView.isEmpty())
        return {};
    // Template mode also reads the same Paid column under the name PaidAmount.
    return templateMode ? QStringLiteral("select Paid, Paid as PaidAmount from %1 where InvKey = ?").arg(paidView)
                        : QStringLiteral("select Paid from %1 where InvKey = ?").arg(paidView);
}
