#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

// Importing a sale order into an invoice: how the invoice's header takes the
// order's values and which order lines reuse a blank invoice line.
class SaleOrderImport {
public:
    // Header columns by name (Customer, OrdNomer, OrdKey, ShipTo1..4, Terms,
    // Comments, Salesperson, Notes, KeyCode, Statement, Shipping, Discount).
    using Values = QMap<QString, QVariant>;

    // What the invoice's header becomes: the order's customer and key; its
    // number appended to the list of orders; each text the invoice holds
    // blank taken from the order; shipping and discount added.
    static Values mergeHeader(const Values& invoice, const Values& order);
    // The list of orders after one more: "12" then "12,15".
    static QString appendOrderNumber(const QString& list, const QString& orderNumber);
    // The texts that come from the order only when the invoice's are blank.
    static QStringList textsTakenWhenBlank();
    // An invoice line an order line may fill instead of adding one: blank
    // code and description, unit price 0.
    static bool isBlankLine(const QVariant& code, const QVariant& description, const QVariant& unitPrice);
};
