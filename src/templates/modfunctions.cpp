/*
 * Converts text to and from the template file's record-safe form, reads numbers typed with either
 * decimal sign, maps barcode type names to symbologies, places the designer's grid dots and turns
 * barcode elements into encoded drawing items. The routines keep no state between calls. The
 * two-argument GridDotPositions builds an area covering the whole band and passes it to the
 * four-argument form with a stride of 1. EncodeBarcodeItem expects an item whose TypeName and Data
 * are set, as BarcodeItemOf leaves them.
 */
#include "templates/modfunctions.h"
#include "app/util/modlocale.h"
#include "templates/barcode/code128encoder.h"
#include "templates/templatedocument.h"
#include <QLocale>
#include <algorithm>
#include <climits>
#include <cmath>

namespace modFunctions {

namespace {
// The broken bar stands for a carriage return in stored text; DecodeTemplateText turns each one
// back into CR LF.
constexpr QChar kBrokenBar(0x00A6);
}

QString EncodeTemplateText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Because LF is dropped and CR becomes the bar, a CR LF pair turns into one bar: "a,b\r\nc" is
    // stored as "a~b¦c" and decodes to "a,b\r\nc".
    for (QChar c : text) {
        if (c == u',')
            out += u'~';
        else if (c == u'\r')
            out += kBrokenBar;
        else if (c != u'\n')
            out += c;
    }
    return out;
}

QString DecodeTemplateText(const QString& text)
{
    QString out;
    // Each bar grows to two characters on decoding, so a little room is reserved beyond the input
    // length.
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == kBrokenBar)
            out += QStringLiteral("\r\n");
        else if (c == u'~')
            out += u',';
        else
            out += c;
    }
    return out;
}

double ToDoubleLocale(const QString& text)
{
    QString t = text;
    // The dot is rewritten only when the money separator is a comma, so "1.5" and "1,5" both parse
    // there; the text is then read with the default QLocale.
    if (modLocale::GetMoneyDecimalSeparator() == QLatin1String(","))
        t.replace(u'.', u',');
    bool ok = false;
    const double value = QLocale().toDouble(t.trimmed(), &ok);
    // A failed parse, including empty or blank text, gives 0.0 rather than an error.
    return ok ? value : 0.0;
}

std::optional<clsBarCode::Symbology> BarcodeTypeCode(const QString& name)
{
    static const struct {
        const char* name;
        clsBarCode::Symbology type;
    } names[] = {
        {"CODABAR", clsBarCode::Codabar}, {"CODE128", clsBarCode::Code128}, {"CODE25", clsBarCode::Code25},
        {"CODE39", clsBarCode::Code39},   {"EAN8", clsBarCode::Ean8},       {"EAN13", clsBarCode::Ean13},
        {"ITF", clsBarCode::Itf},         {"MSI", clsBarCode::Msi},         {"POSTNET", clsBarCode::PostNet},
        {"UPCA", clsBarCode::UpcA},       {"UPCE", clsBarCode::UpcE},
    };
    // Upper-casing first lets "ean13" or "Ean13" find Ean13; the 11 names are searched in order.
    const QString upper = name.toUpper();
    for (const auto& n : names)
        if (upper == QLatin1String(n.name))
            return n.type;
    return std::nullopt;
}

QList<QPoint> GridDotPositions(const QSize& band, int step)
{
    // A step of 0 or less would divide by zero below.
    if (step <= 0)
        return {};
    // Every column up to the first one at or past the right edge.
    const qint64 right = qint64(std::max(1, (band.width() + step - 1) / step)) * step;
    // The right edge is the band width rounded up to whole steps, at least one step: width 1000,
    // step 120 gives 9 steps, 1080. The area is one wider because QRect's right() is width - 1, so
    // it ends exactly at 1080; the +1 is clamped to INT_MAX.
    return GridDotPositions(band, step, QRect(0, 0, int(std::min<qint64>(right + 1, INT_MAX)), band.height()), 1);
}

QList<QPoint> GridDotPositions(const QSize& band, int step, const QRect& area, int stride)
{
    QList<QPoint> dots;
    if (step <= 0 || band.height() <= 0 || area.isEmpty())
        return dots;
    // Worked in 64 bits so step × stride cannot overflow int.
    const qint64 pitch = qint64(step) * std::max(1, stride);
    // Rows at 0, pitch, ... while above the bottom edge; columns at pitch,
    // 2 x pitch, ... up to the first one at or past the right edge.
    const qint64 lastRow = (qint64(band.height()) - 1) / pitch;
    // Columns round up: width 1000, pitch 120 gives 9, the last column at 1080, past the edge; a
    // zero width still gets one column.
    const qint64 lastColumn = std::max<qint64>(1, (qint64(band.width()) + pitch - 1) / pitch);
    // firstIn is the index of the first multiple of pitch at or after `from`, lastIn the last at
    // or before `to`; a negative `to` gives -1 so the range comes out empty.
    const auto firstIn = [pitch](qint64 from) { return from <= 0 ? 0 : (from + pitch - 1) / pitch; };
    const auto lastIn = [pitch](qint64 to) { return to < 0 ? -1 : to / pitch; };
    const qint64 r0 = firstIn(area.top()), r1 = std::min(lastRow, lastIn(area.bottom()));
    // Columns start at index 1, so no dot is drawn on the left edge.
    const qint64 c0 = std::max<qint64>(1, firstIn(area.left())), c1 = std::min(lastColumn, lastIn(area.right()));
    // An area lying wholly outside the band's rows or columns gives no dots.
    if (r0 > r1 || c0 > c1)
        return dots;
    dots.reserve(qsizetype((r1 - r0 + 1) * (c1 - c0 + 1)));
    for (qint64 r = r0; r <= r1; ++r)
        for (qint64 c = c0; c <= c1; ++c)
            dots.append(QPoint(int(c * pitch), int(r * pitch)));
    return dots;
}

int GridDotStride(int step, double minGap)
{
    // A step of 0 or less, or a gap no wider than one step (or NaN), keeps every dot.
    if (step <= 0 || !(minGap > step))
        return 1;
    // Step 60, gap 150: ceil(2.5) = 3, so dots are drawn 180 twips apart.
    return int(std::min<double>(std::ceil(minGap / step), INT_MAX));
}

BarcodeItem BarcodeItemOf(const TemplateBarcode& e)
{
    BarcodeItem item;
    // Sizes narrow to float and the band to int16_t; position, Modules and HumanText are left as a
    // new item has them.
    item.Height = static_cast<float>(e.height);
    item.Width = static_cast<float>(e.width);
    item.ForeColor = e.foreColor;
    item.FontName = e.fontName;
    item.FontSize = static_cast<float>(e.fontSize);
    item.Bold = e.bold;
    item.Italic = e.italic;
    item.Underline = e.underline;
    item.Strikethru = e.strikethru;
    item.Source = e.token;
    item.TypeName = e.typeName;
    item.TextMode = e.textMarker;
    item.Orientation = e.orientation;
    item.Data = e.code;
    item.Band = static_cast<int16_t>(e.band);
    return item;
}

QStringList EncodeBarcodeItem(BarcodeItem& item)
{
    const auto type = BarcodeTypeCode(item.TypeName);
    // An unknown or empty type name returns no messages and leaves the item untouched.
    if (!type)
        return {};
    // A new encoder per call, so its error and warning texts belong to this code only.
    clsBarCode encoder;
    // A Code 128 item bound to a product code gets its start character here
    // and prints the code as it stands.
    QString text = item.Data.trimmed();
    // The && stops the start character being added for any symbology but Code 128.
    const bool started = *type == clsBarCode::Code128 && Code128Encoder::addStart(text);
    item.Modules = encoder.BarEncode(text, *type, true, false);
    if (!encoder.ErrorText.isEmpty())
        item.HumanText.clear();
    else
        item.HumanText = started ? item.Data.trimmed() : encoder.pbDataCode;
    QStringList said;
    // The error comes before the warning; empty texts are skipped, so a good code gives an empty
    // list.
    for (const QString& text : {encoder.ErrorText, encoder.WarningText})
        if (!text.isEmpty())
            said << text;
    return said;
}

}
