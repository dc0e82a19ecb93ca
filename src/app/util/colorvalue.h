#pragma once
#include <QColor>
#include <QtGlobal>

// The program stores colours as 24-bit whole numbers with blue in the high
// byte and red in the low byte (hex 0000FF is red, FF0000 blue).
namespace ColorValue {
QColor toQColor(quint32 value);          // the byte above blue is ignored
// A stored colour that may be a system colour (0x80000000 plus its index, a
// negative 32-bit number): the classic default of that index.
QColor fromStored(qint32 value);
QColor systemColor(int index);
quint32 fromQColor(const QColor& color); // alpha is dropped

// How far apart two colours are to the eye: the ratio of their relative
// luminances (plus a little glare), from 1 (the same) to 21 (black on white).
double contrast(const QColor& a, const QColor& b);
// White or black, whichever reads better on the background.
QColor readableOn(const QColor& background);
}
