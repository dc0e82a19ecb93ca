#pragma once
#include <QDate>
#include "app/util/numberformats.h"
#include <QList>
#include <QString>
#include <optional>

class Database;
class HtmlBlocks;
class SqlStatementDataSource;

// The HTML page of account statements of customers ("Customer") or vendors
// ("Vendor") over a period, both days included: one table per party key, in
// the order given, with the balances before the period and at its end, the
// period's invoices (receiving lists) with what was paid on each, and the
// period's payments. It reads what the printed statement reads.
class StatementToHtml {
public:
    // Read on db; amounts in the formats given; styled by the kind's
    // section of the settings file at iniPath.
    StatementToHtml(Database& db, NumberFormats formats, QString iniPath, const QString& kind);

    static bool handles(const QString& kind);

    // The page, pure ASCII; "" when there is no own company; nothing when a
    // read failed (the errors stay on the connection).
    std::optional<QString> page(const QList<qint32>& keys, const QDate& from, const QDate& to);

private:
    std::optional<QString> table(qint32 key, const QDate& from, const QDate& to, HtmlBlocks& b,
                                 SqlStatementDataSource& source);

    Database& m_db;
    NumberFormats m_formats;
    QString m_iniPath;
    QString m_kind;
};
