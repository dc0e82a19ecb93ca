#pragma once
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include "testenv.h"
#include <functional>
#include <optional>

class DisplayList;
class QDialog;

// Support for the page drawing tests: outside tools, pixel searches.
namespace printTest {

// The keys a preview window was opened on; empty for any other dialog.
QList<qint32> previewedKeys(const QDialog& dialog);

// The program's printer made a one-copy PDF printer on Letter in portrait,
// writing to the file.
void usePdfPrinter(const QString& file);

// Every text run of a display list, one a line: page, place, alignment,
// font and text, for comparison with a kept copy.
QByteArray textsOf(const DisplayList& list);

// Runs a program, gives its standard output; exitCode receives its status.
QByteArray run(const QString& program, const QStringList& args, int* exitCode = nullptr);

// The smallest rectangle of pixels that satisfy the test (null when none).
QRect boundsOf(const QImage& image, const std::function<bool(QRgb)>& test);
bool isRed(QRgb c);
bool isBlue(QRgb c);
bool isGreen(QRgb c);
bool isDark(QRgb c);

// The value a key of a section holds in the settings file as written, blanks
// included (one pair of enclosing quotes removed); nothing when it is missing.
std::optional<QString> writtenValue(const QString& section, const QString& key);
}
