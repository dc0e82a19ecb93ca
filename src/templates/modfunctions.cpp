#include "templates/modfunctions.h"
#include "app/util/modlocale.h"
#include "templates/barcode/code128encoder.h"
#include "templates/templatedocument.h"
#include <QLocale>

namespace modFunctions {

namespace {
constexpr QChar kBrokenBar(0x00A6);
}

QString EncodeTemplateText(const QString& text)
{
    QString out;
    out.reserve(text.size());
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
    if (modLocale::GetMoneyDecimalSeparator() == QLatin1String(","))
        t.replace(u'.', u',');
    bool ok = false;
    const double value = QLocale().toDouble(t.trimmed(), &ok);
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
    const QString upper = name.toUpper();
    for (const auto& n : names)
        if (upper == QLatin1String(n.name))
            return n.type;
    return std::nullopt;
}

QList<QPoint> GridDotPositions(const QSize& band, int step)
{
    QList<QPoint> dots;
    if (step <= 0)
        return dots;
    for (int y = 0; y < band.height(); y += step) {
        int x = step;
        for (;; x += step) {
            dots.append(QPoint(x, y));
            if (x >= band.width())
                break;
        }
    }
    return dots;
}

BarcodeItem BarcodeItemOf(const TemplateBarcode& e)
{
    BarcodeItem item;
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
    if (!type)
        return {};
    clsBarCode encoder;
    // A Code 128 item bound to a product code gets its start character here
    // and prints the code as it stands.
    QString text = item.Data.trimmed();
    const bool started = *type == clsBarCode::Code128 && Code128Encoder::addStart(text);
    item.Modules = encoder.BarEncode(text, *type, true, false);
    if (!encoder.ErrorText.isEmpty())
        item.HumanText.clear();
    else
        item.HumanText = started ? item.Data.trimmed() : encoder.pbDataCode;
    QStringList said;
    for (const QString& text : {encoder.ErrorText, encoder.WarningText})
        if (!text.isEmpty())
            said << text;
    return said;
}

}
