#pragma once
#include <QString>
#include <QStringList>
#include "testenv.h"

// Support for checking our symbols against outside programs: the reference
// encoder zint and the scanner zbarimg.
namespace BarcodeTools {

// Runs a program with arguments; false (and the reason in error) when it
// cannot start, times out or exits non-zero.
bool run(const QString& program, const QStringList& arguments, QByteArray& output, QString& error);

// The rows of zint's hexadecimal dump as module strings, each hex digit four
// modules, trailing light modules stripped.
QStringList zintRows(const QString& symbology, const QString& data, const QStringList& extra, QString& error);

// Module string without trailing light modules.
QString trimRight(const QString& modules);
// Narrow/wide element sequence ("n"/"w") of a module string, trailing light modules ignored.
QString elements(const QString& modules);
// Main symbol and add-on with the light gap between them collapsed to "|".
QString collapseAddOnGap(const QString& modules, int mainLength);

} // namespace BarcodeTools
