#pragma once
#include <QString>
#include <QStringList>

// Support for checking our symbols against outside programs: the reference
// encoder zint and the scanner zbarimg.
namespace BarcodeTools {

// True when the program can be started.
bool toolAvailable(const QString& program);
// Under CI a missing tool is a failure; elsewhere the test may skip.
bool toolRequired();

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

// Skips (or, under CI, fails) a test when a program it needs is missing.
#define REQUIRE_TOOL(program)                                                              \
    do {                                                                                   \
        if (!BarcodeTools::toolAvailable(program)) {                                       \
            if (BarcodeTools::toolRequired())                                              \
                FAIL() << "program missing: " << qPrintable(QString(program));             \
            GTEST_SKIP() << "program missing: " << qPrintable(QString(program));           \
        }                                                                                  \
    } while (0)
