#pragma once
#include "app/util/numberformats.h"
#include <QString>

class Database;

// The logic of the balance box (window "CustomData"): quick facts about one
// customer, vendor or product, chosen by the source word of its opener.
// For a party: name, number, balance, last document, last payment, phone;
// for a product: its last purchase-order line (in the phone line), last
// sale line and last receipt line.
class BalanceBox {
public:
    struct Texts {
        QString caption = QStringLiteral("Customer Balance");
        QString numberCaption = QStringLiteral("Customer Number:");
        QString documentCaption = QStringLiteral("Last Invoice:");
        QString name, number, balance, document, payment, phone;
    };

    // A balance shows in the amount format given.
    BalanceBox(Database& db, NumberFormats formats);

    // Fills the texts for the key and source word; false (errors shown,
    // what was filled kept) on a failure or an unknown word.
    bool load(qint32 key, const QString& regim);
    const Texts& texts() const { return m_texts; }
    Texts& texts() { return m_texts; }

    // "Number: 1042    03/15/24".
    static QString documentText(const QVariant& number, const QVariant& date);

private:
    bool last(const QString& sql, qint32 key, QString* into);
    bool fail();

    Database& m_db;
    NumberFormats m_formats;
    Texts m_texts;
};
