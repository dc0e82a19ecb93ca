#pragma once
#include <QByteArray>
#include <QString>

// The Windows code page 1252 ("ANSI" on Western Windows): the settings files
// written on Windows, the stored-password cipher and the Code 128 encoder's
// character codes all go through this one table. The five codes the page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control
// characters of the same code, as Windows itself does.
namespace Windows1252 {

// A character's code (0 to 255); -1 when the code page has none.
int code(QChar c);
// The character of a code (0 to 255).
QChar character(int code);

// True when every character of the text has a code.
bool canEncode(const QString& text);
// The text's bytes; a character without a code becomes '?'.
QByteArray encode(const QString& text);
// Every byte has a character, so any byte sequence decodes.
QString decode(const QByteArray& bytes);

}
