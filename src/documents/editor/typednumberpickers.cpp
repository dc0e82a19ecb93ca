/*
 * Pickers that ask for a number in an input box and look it up, with case ignored, in the kind's
 * header table. askNumber chooses the database at each call, and keyOfNumber builds the query.
 * pickCard searches across all parties, while pickDocument searches only the given party's
 * records.
 */
#include "documents/editor/typednumberpickers.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/db/session.h"
#include "documents/editor/documentkind.h"

qint32 TypedNumberPickers::keyOfNumber(Database& db, const QString& kindWord, const QString& number, qint32 party)
{
    const DocumentKind* kind = DocumentKinds::find(kindWord);
    // An unknown kind or a blank number returns 0 without running a query.
    if (!kind || number.trimmed().isEmpty())
        return 0;
    QVariantList binds;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(kind->keyColumn, kind->headerTable, db.ciEquals(kind->numberColumn, number.trimmed(), binds));
    // The party filter applies only for a positive party and a kind that has a party column.
    if (party > 0 && !kind->partyColumn.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(kind->partyColumn);
        binds << party;
    }
    return db.scalar(sql, binds, 0).toInt();
}

qint32 TypedNumberPickers::askNumber(const QString& regim, qint32 party)
{
    // With a session, its connection is read fresh at each choice and may be null, which gives 0.
    Database* database = m_session ? m_session->DbConnection.get() : m_db;
    if (!database)
        return 0;
    const std::optional<QString> typed =
        messages().input(QStringLiteral("%1 number:").arg(regim), regim, QString());
    if (!typed)
        return 0;
    return keyOfNumber(*database, regim, *typed, party);
}

qint32 TypedNumberPickers::pickCard(const QString& regim, qint32)
{
    // The current key is ignored.
    return askNumber(regim, -1);
}

qint32 TypedNumberPickers::pickDocument(const QString& regim, qint32 party)
{
    return askNumber(regim, party);
}

std::optional<QString> TypedNumberPickers::askFind()
{
    const std::optional<QString> text = messages().input(QStringLiteral("Find what:"), QStringLiteral("Find"), QString());
    // A blank text is treated like Cancel.
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}
