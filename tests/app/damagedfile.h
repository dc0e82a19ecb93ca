#pragma once
#include <QByteArray>
#include <QString>

namespace DamagedFile {
// The first page of a table of an SQLite file, overwritten with what no
// b-tree page holds; the file keeps its size. Gives the bytes now in the file.
QByteArray damageTable(const QString& path, const char* table);
}
