/*
 * Moves values in and out of Qt SQL rows: sums a numeric column across a query's result set,
 * copies a file's bytes into a record field, and decodes a field's bytes into an image. Each
 * reports failure through its return value.
 */
#include "app/util/recordfields.h"
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>
#include <QSqlRecord>

namespace RecordFields {

double SumColumn(QSqlQuery* rows, int column)
{
    if (!rows || !rows->isActive() || !rows->isSelect() || column < 0)
        return 0;
    // Before the first row, the sum starts at row one. Past the end, a scrollable query steps back
    // to its last row, while a forward-only one stays invalid and gives 0.
    if (rows->at() == QSql::BeforeFirstRow)
        rows->next();
    else if (rows->at() == QSql::AfterLastRow && !rows->isForwardOnly())
        rows->last();
    if (!rows->isValid())
        return 0;

    auto valueOf = [&] {
        const QVariant v = rows->value(column);
        return v.isNull() ? 0.0 : v.toDouble();
    };
    double sum = 0;
    if (rows->isForwardOnly()) {
        do
            sum += valueOf();
        while (rows->next());
        return sum;
    }
    // The current row is kept so the query can be sought back after summing from first(). Standing
    // on row 3 of 5, all five rows are summed and row 3 is current again.
    const int position = rows->at();
    if (rows->first()) {
        do
            sum += valueOf();
        while (rows->next());
    }
    rows->seek(position);
    return sum;
}

bool SaveFileToField(const QString& filePath, QSqlRecord* row, const QString& column)
{
    if (!row || !QFileInfo(filePath).isFile())
        return false;
    const int index = row->indexOf(column);
    if (index < 0)
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // The device error is checked after readAll, so a partial read never reaches the field.
    if (file.error() != QFileDevice::NoError)
        return false;
    row->setValue(index, bytes);
    return true;
}

bool LoadPictureFromField(QImage& picture, const QSqlRecord* row, const QString& column)
{
    if (!row)
        return false;
    const int index = row->indexOf(column);
    if (index < 0)
        return false;
    const QVariant value = row->value(index);
    if (!value.isValid() || value.isNull())
        return false;
    const QByteArray bytes = value.toByteArray();
    // Two bytes or fewer count as no picture and clear the caller's image.
    if (bytes.size() <= 2) {
        picture = QImage();
        return false;
    }
    // Decoding goes into a separate image, so bytes that form no picture leave the caller's image
    // as it was.
    QImage loaded;
    if (!loaded.loadFromData(bytes))
        return false;
    picture = loaded;
    return true;
}

}
