#pragma once
#include <QString>
#include <QVariant>

// The number formats of one database, as its session read them: what a
// figure is rounded to and shown in. Passed by value to whatever prints,
// mails or totals a document, so each rounds with the formats it was given.
struct NumberFormats {
    QString amount;   // "###,##0.00" when empty
    QString price;    // the amount format when empty

    // The amount format as shown ("###,##0.00" when unset).
    QString amountFormat() const;
    // The price format as shown (the amount format when unset).
    QString priceFormat() const;
    // The places the amount format shows (2 when unset).
    int amountDecimals() const;
    // A money total rounded to the amount format's places.
    double money(double value) const;
    // Total less paid, as money; a Null, empty or blank side counts as 0.
    double balanceDue(const QVariant& total, const QVariant& paid) const;
};
