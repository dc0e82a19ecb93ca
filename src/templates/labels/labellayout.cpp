/*
 * Turns the wizard's box texts into label sizes and the preview's geometry. UpdateLabelLayout
 * copies the form and the previous values, reads each size box with number() and bounds it with
 * clampSize, which may rewrite the box text. It then converts millimetres into whole twips; a box
 * that reads as no number keeps the previous value. Next it encodes the code for the chosen
 * symbology and stacks description, price, bars and code from the margin down, kGap apart. Encoder
 * errors reach encoderMessage only when the code or symbology differs from what was last encoded.
 */
#include "templates/labels/labellayout.h"
#include "templates/barcode/clsbarcode.h"
#include "templates/barcode/code128encoder.h"
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {
constexpr double k = LabelLayout::TwipsPerMm;
// The gap between the label's parts in the preview.
constexpr double kGap = 58;
// Labels are at least this tall and long, in millimetres.
constexpr double kSmallest = 10;

// A size box: below the smallest it becomes "10", beyond the printable
// extent (twips) that extent in millimetres with two decimals. The value the
// box holds afterwards.
double clampSize(QString& text, double value, double extent)
{
    // Example: "5" becomes "10" and 10 mm.
    if (value < kSmallest) {
        text = QStringLiteral("10");
        return kSmallest;
    }
    // Example: with 11000 twips printable, 11000 / 56.7 ≈ 194.0035, so the box shows "194.00" and
    // 194 is returned. That value is read back from the text, so it matches what the box shows.
    if (value > extent / k) {
        text = LabelLayout::sizeText(extent / k);
        return LabelLayout::number(text).value_or(extent / k);
    }
    return value;
}
}

long LabelLayout::round(double x)
{
    // lrint follows the current rounding mode; under the default one, 2.5 gives 2 and 3.5 gives 4.
    return std::lrint(x);
}

QString LabelLayout::sizeText(double mm)
{
    // QString::number always writes a point, whatever the locale.
    return QString::number(mm, 'f', 2);
}

std::optional<double> LabelLayout::number(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The whole text must read as a number in the user's locale or in the C locale; only then is
    // its leading part taken.
    QLocale().toDouble(t, &ok);
    if (!ok)
        QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    // Example: with a locale whose decimal sign is a comma, "12,5" passes the check above, but the
    // pattern stops at the comma and gives 12. "2e1" gives 20.
    static const QRegularExpression leading(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch m = leading.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const double v = QLocale::c().toDouble(m.captured(0), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

const QStringList& LabelLayout::optionCaptions()
{
    static const QStringList captions{
        QStringLiteral("EAN 13"),  QStringLiteral("EAN 8"),    QStringLiteral("UPC A"),   QStringLiteral("UPC E"),
        QStringLiteral("ITF"),     QStringLiteral("CODE 25"),  QStringLiteral("CODE 39"), QStringLiteral("CODE 128"),
        QStringLiteral("CODABAR"), QStringLiteral("MSI"),      QStringLiteral("POSTNET")};
    return captions;
}

int LabelLayout::symbologyOf(int option)
{
    // Indexed by option: option 6 "CODE 39" gives 3, the default TypeOfBarCode, and option 7 "CODE
    // 128" gives 1.
    static constexpr int numbers[] = {5, 4, 9, 10, 6, 2, 3, 1, 0, 7, 8};
    return option >= 0 && option < 11 ? numbers[option] : -1;
}

int LabelLayout::descriptionLines(const QString& text, double fontSize, double boxWidth)
{
    // 200 twips of the box width are kept back from the text.
    const long room = round(boxWidth - 200);
    // A box no wider than the allowance holds one line: no division by zero.
    if (room <= 0)
        return 1;
    // Each character counts as 10 × the font size twips wide, and one line is always added.
    // Example: 50 characters at 8.25 give 4125; a 3000-twip box leaves 2800, and 4125 / 2800 is 1
    // in whole numbers, so 2 lines.
    const long lines = round(double(text.size()) * 10.0 * fontSize) / room + 1;
    return int(std::max(1L, lines));
}

LabelLayout LabelLayout::UpdateLabelLayout(const LabelForm& input, const LabelValues& previous, const QSizeF& printable)
{
    LabelLayout out;
    out.form = input;
    out.values = previous;
    LabelForm& f = out.form;
    LabelValues& v = out.values;
    const double width = printable.width();
    const double height = printable.height();

    // With no option checked, the previous symbology stays.
    if (const int type = symbologyOf(f.option); type >= 0)
        v.TypeOfBarCode = type;
    // A margin of zero or less becomes 3 mm; its box text is left as typed.
    if (const auto margin = number(f.margin))
        v.mbMargin = *margin > 0 ? *margin : 3;
    if (const auto lh = number(f.labelHeight))
        v.mbLHeight = round(clampSize(f.labelHeight, *lh, height) * k);
    // Horizontal sizes against the printable width: a label wider than the
    // paper would be cut off.
    if (const auto bl = number(f.barCodeLength))
        v.mbBWidth = round(clampSize(f.barCodeLength, *bl, width) * k);
    if (const auto ll = number(f.labelLength))
        v.mbLWidth = round(clampSize(f.labelLength, *ll, width) * k);
    // The bars are re-encoded only when the bar code height box reads as a number; otherwise
    // height, modules and code text all keep their previous values.
    if (const auto bh = number(f.barCodeHeight)) {
        const double mm = clampSize(f.barCodeHeight, *bh, height);
        // Hidden bars take no height, but the box is still bounded and the encoding stays as it
        // was.
        if (f.withoutBarCode) {
            v.mbBHeight = 0;
        } else {
            v.mbBHeight = round(mm * k);
            clsBarCode encoder;
            QString text = f.code;
            const bool addStart = v.TypeOfBarCode == clsBarCode::Code128 && Code128Encoder::addStart(text);
            v.strDataToEncode = encoder.BarEncode(text, v.TypeOfBarCode, true, false);
            // When the symbology is Code 128, addStart returns true for the code and the encoder
            // reports no error, the code text is the code as typed rather than the encoder's
            // pbDataCode.
            v.pbDataCodeN = addStart && encoder.ErrorText.isEmpty() ? f.code : encoder.pbDataCode;
            // Compared with the values passed in, so repeating a layout with the same rejected
            // code says nothing more.
            const bool changed = f.code != previous.encodedCode || v.TypeOfBarCode != previous.encodedType;
            if (!encoder.ErrorText.isEmpty() && changed)
                out.encoderMessage = encoder.ErrorText;
            // Recorded even when the encoder rejected the code.
            v.encodedCode = f.code;
            v.encodedType = v.TypeOfBarCode;
        }
    }

    // Not rounded here: 5 mm gives 283.5 twips, so a 60 mm label (3402 twips) leaves a 2835-twip
    // box.
    const double margin = v.mbMargin * k;
    const double boxWidth = v.mbLWidth - 2 * margin;
    const int lines = descriptionLines(f.description, f.descriptionFont.size, boxWidth);
    // Each description line is font size × 32 twips: at 8.25 that is 264, so 2 lines give 528.
    v.mbDHeight = f.withoutDescription ? 0 : round(f.descriptionFont.size * 32 * lines);
    v.mbPHeight = f.withoutPrice ? 0 : round(f.priceBoxHeight);
    v.mbCHeight = f.withoutCode ? 0 : round(f.codeBoxHeight);

    LabelGeometry& g = out.geometry;
    // The code box's height is added below the label height even when the code is left out.
    g.outline = QSizeF(v.mbLWidth, v.mbLHeight + f.codeBoxHeight);
    g.description = QRectF(margin, margin, boxWidth, v.mbDHeight);
    const double priceTop = margin + v.mbDHeight + kGap;
    g.price = QRectF(margin, priceTop, boxWidth, v.mbPHeight);
    const double barsTop = priceTop + v.mbPHeight + kGap;
    // The bars take their own length, not the box width.
    g.bars = QRectF(margin, barsTop, v.mbBWidth, v.mbBHeight);
    g.code = QRectF(margin, barsTop + v.mbBHeight + kGap, boxWidth, v.mbCHeight);
    return out;
}
