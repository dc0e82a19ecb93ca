/*
 * Merges a sale order's header into an invoice's header and recognises invoice lines blank enough
 * to reuse. mergeHeader starts from a copy of the invoice and always takes the order's customer
 * and key. It appends the order's number through appendOrderNumber, takes texts from the order
 * only where the invoice's are blank, and adds the two amounts.
 */
#include "documents/calc/saleorderimport.h"
#include "app/util/conversions.h"

QStringList SaleOrderImport::textsTakenWhenBlank()
{
    return {QStringLiteral("ShipTo1"), QStringLiteral("ShipTo2"), QStringLiteral("ShipTo3"), QStringLiteral("ShipTo4"),
            QStringLiteral("Terms"), QStringLiteral("Comments"), QStringLiteral("Salesperson"), QStringLiteral("Notes"),
            QStringLiteral("KeyCode"), QStringLiteral("Statement")};
}

QString SaleOrderImport::appendOrderNumber(const QString& list, const QString& orderNumber)
{
    // A list of only spaces counts as empty and is replaced rather than appended to; a number
    // already in the list is added again.
    return list.trimmed().isEmpty() ? orderNumber : list + QLatin1Char(',') + orderNumber;
}

SaleOrderImport::Values SaleOrderImport::mergeHeader(const Values& invoice, const Values& order)
{
    Values out = invoice;
    out[QStringLiteral("Customer")] = order.value(QStringLiteral("Customer"));
    out[QStringLiteral("OrdNomer")] = appendOrderNumber(invoice.value(QStringLiteral("OrdNomer")).toString(),
                                                        order.value(QStringLiteral("InvNomer")).toString());
    out[QStringLiteral("OrdKey")] = order.value(QStringLiteral("InvKey"));
    for (const QString& c : textsTakenWhenBlank()) {
        if (invoice.value(c).toString().trimmed().isEmpty())
            out[c] = order.value(c);
    }
    for (const QString& c : {QStringLiteral("Shipping"), QStringLiteral("Discount")}) {
        // A blank counts 0 on either side: shipping 5 plus a blank gives 5.
        out[c] = ToDouble(BlankToZero(invoice.value(c))) + ToDouble(BlankToZero(order.value(c)));
    }
    return out;
}

bool SaleOrderImport::isBlankLine(const QVariant& code, const QVariant& description, const QVariant& unitPrice)
{
    return code.toString().trimmed().isEmpty() && description.toString().trimmed().isEmpty()
        && ToDouble(BlankToZero(unitPrice)) == 0;
}
