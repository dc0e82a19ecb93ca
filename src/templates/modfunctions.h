#pragma once
#include "printing/barcodeitem.h"
#include "templates/barcode/clsbarcode.h"
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

struct TemplateBarcode;

// Small routines the template designer, the template renderer and the
// printing layouts share.
namespace modFunctions {

// Label and field text in a template file: "," becomes "~", CR the broken bar
// (byte A6), LF is dropped, so the text never splits a record.
QString EncodeTemplateText(const QString& text);
// "¦" becomes CR LF, "~" becomes ",".
QString DecodeTemplateText(const QString& text);

// A number typed with either decimal sign; 0 when the text is no number.
double ToDoubleLocale(const QString& text);

// The symbology of a barcode's stored name, compared in capitals; none for an
// empty or unknown name, so callers draw an empty box instead of guessing.
std::optional<clsBarCode::Symbology> BarcodeTypeCode(const QString& name);

// Where the designer's grid dots go on a band of the given size (twips): rows
// from the top edge at every step while inside the band, columns from one step
// in up to and including the first one at or past the right edge. No dots for
// a step of 0 or less.
QList<QPoint> GridDotPositions(const QSize& band, int step);
// The same dots that lie inside `area` (band twips, edges included), of
// every `stride`-th row and column only (rows 0, stride, 2 x stride ... steps
// down, columns stride, 2 x stride ... steps in), so a fine grid stays a
// grid on the screen. A stride below 1 counts as 1.
QList<QPoint> GridDotPositions(const QSize& band, int step, const QRect& area, int stride);
// The stride at which grid dots `step` twips apart lie at least `minGap`
// twips apart.
int GridDotStride(int step, double minGap);

// The drawing item of a barcode element, at (0, 0) of its band, its data
// the code constant; nothing encoded yet.
BarcodeItem BarcodeItemOf(const TemplateBarcode& element);
// Encodes the item's data (trimmed) for its symbology, check digit on and
// compression off, into its modules and text; a refused code keeps no text.
// Gives what the encoder had to say (error, warning), none for a good code.
QStringList EncodeBarcodeItem(BarcodeItem& item);

}
