/*
 * Copies only the first result row into a map keyed by lower-cased field name and reads nothing
 * past it; a null query or an empty result gives an empty map.
 */
#include "documents/editor/queryrow.h"
#include <QSqlRecord>

QVariantMap QueryRow::first(DbQuery q)
{
    QVariantMap row;
    if (!q || !q->next())
        return row;
    const QSqlRecord rec = q->record();
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i).toLower(), q->value(i));
    return row;
}
