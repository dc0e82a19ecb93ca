#include "layouttestsupport.h"
#include <QSqlField>

QSqlRecord record(const Values& values)
{
    QSqlRecord r;
    for (const auto& [name, value] : values) {
        r.append(QSqlField(name, value.metaType()));
        r.setValue(name, value);
    }
    return r;
}
