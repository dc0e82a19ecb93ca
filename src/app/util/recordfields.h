#pragma once
#include <QString>

class QImage;
class QSqlQuery;
class QSqlRecord;

// Values of query rows and records: a column's sum, a file or a picture
// held in a field.
namespace RecordFields {
// Sum of one column (0 for the first) over every row, Null counted as 0;
// a scrollable query is put back on the row it stood on (its first row when
// it stood before it, its last when past it). A forward-only query can only
// give the rows still ahead of it (the current one included) and is left
// past its end. No query, or no row, gives 0.
double SumColumn(QSqlQuery* rows, int column);

// Reads the whole file into the named column of `row` (replacing its value);
// false when there is no row, no such column, or the file is missing or
// unreadable. The row is not saved here.
bool SaveFileToField(const QString& filePath, QSqlRecord* row, const QString& column);
// Loads the picture held in the named column of `row` into `picture`.
// More than 2 bytes that form a picture: loaded, true. 2 bytes or fewer:
// the picture is cleared, false. No row, no such column, a Null value or
// bytes that are no picture: false and the picture is left as it was.
bool LoadPictureFromField(QImage& picture, const QSqlRecord* row, const QString& column);
}
