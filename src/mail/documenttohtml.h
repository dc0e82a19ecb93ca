#pragma once
#include "app/util/numberformats.h"
#include <QList>
#include <QString>
#include <optional>

class Database;
class HtmlBlocks;
class QSqlRecord;
class SqlDocumentDataSource;

// The HTML page of sale orders ("Order"), invoices ("Invoice"), purchase
// orders ("POrder") and receiving lists ("Receiver"): one table per key, in
// the order given, as the fixed print layout of the kind shows them, styled
// by the kind's layout settings. It reads what the fixed layouts read.
class DocumentToHtml {
public:
    // Read on db; amounts in the formats given; styled by the kind's
    // section of the settings file at iniPath.
    DocumentToHtml(Database& db, NumberFormats formats, QString iniPath, const QString& kind);

    static bool handles(const QString& kind);

    // The page, pure ASCII; "" when a key's document is missing; nothing
    // when a read failed (the errors stay on the connection).
    std::optional<QString> page(const QList<qint32>& keys);

private:
    // One key's table; "" when its document is missing.
    std::optional<QString> table(qint32 key, HtmlBlocks& b, SqlDocumentDataSource& source);
    bool failed() const;

    Database& m_db;
    NumberFormats m_formats;
    QString m_iniPath;
    QString m_kind;
};
