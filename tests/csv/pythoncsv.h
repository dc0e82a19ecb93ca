#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Files read and written by Python's csv module (/usr/bin/python3), the
// outside reference the codec is held against.
namespace PythonCsv {
// Every row of the file as csv.reader gives it (an empty line: no fields).
QList<QStringList> read(const QString& path, const QString& encoding = QStringLiteral("utf-8"));
// The rows through csv.writer (minimal quoting, CR LF); an empty row writes
// an empty line.
void write(const QString& path, const QList<QStringList>& rows, const QString& encoding = QStringLiteral("utf-8"));
}
