#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

// How one editor fills its lines: which product columns a typed code or a
// picked product brings into which line fields, what a code that names no
// product leaves, and what a new line holds.
struct ProductFill {
    // Product column -> line field; texts come through BlankToSpace,
    // numbers through BlankToZero.
    QList<QPair<QString, QString>> copy;
    // The product's yes/no column that makes the line taxable ("Y"/"N").
    QString taxableFrom;
    // Fixed values (Quantity 1, ToDayReceiv 0, ...).
    QList<QPair<QString, QVariant>> set;
    // Extention := Quantity × UnitPrice afterwards.
    bool extension = true;
};

struct LinePolicy {
    ProductFill typed;                          // a typed code that names a product
    ProductFill picked;                         // a product chosen in the picker
    QList<QPair<QString, QVariant>> notFound;   // a typed code that names none
    QList<QPair<QString, QVariant>> blank;      // a blank code (empty: as notFound)
    QList<QPair<QString, QVariant>> newItem;    // a line added by New item
    QString numberField;                        // the line field holding the document's number
    QString quantityField = QStringLiteral("Quantity");   // raised by one with F4
    // A code found on the last line adds a new line (sale documents).
    bool newLineAfterLastFound = false;
    // Runs after a line took a product or its quantity changed (the stock check).
    std::function<void(int row)> afterFill;
};
