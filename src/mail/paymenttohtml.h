#pragma once
#include "app/util/numberformats.h"
#include <QList>
#include <QString>
#include <optional>

class Database;
class HtmlBlocks;
class SqlPaymentDataSource;

// The HTML page of customer payments ("Payment") and payments to vendors
// ("PaymentVen"): one table per key, in the order given, with the own
// company, the partner, the documents the payment is applied to, and its
// total, deposit and comment. It reads what the printed payment reads.
class PaymentToHtml {
public:
    // Read on db; amounts in the formats given; styled by the kind's
    // section of the settings file at iniPath.
    PaymentToHtml(Database& db, NumberFormats formats, QString iniPath, const QString& kind);

    static bool handles(const QString& kind);

    // The page, pure ASCII; "" when a key's payment is missing; nothing
    // when a read failed (the errors stay on the connection).
    std::optional<QString> page(const QList<qint32>& keys);

private:
    std::optional<QString> table(qint32 key, HtmlBlocks& b, SqlPaymentDataSource& source);

    Database& m_db;
    NumberFormats m_formats;
    QString m_iniPath;
    QString m_kind;
};
