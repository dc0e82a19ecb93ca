/*
 * Maps a barcode element's stored type name to a symbology, builds a drawing item from the element
 * and encodes that item's data into bar modules and human-readable text. Callers use BarcodeItemOf
 * first and then EncodeBarcodeItem, which looks the symbology up itself. Nothing is kept between
 * calls.
 */
#include "templates/templatebarcodes.h"
#include "templates/barcode/code128encoder.h"
#include "templates/templatedocument.h"

namespace TemplateBarcodes {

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
    // Upper-casing lets "upca" find UpcA; no match, an empty name included, gives nullopt.
    const QString upper = name.toUpper();
    for (const auto& n : names)
        if (upper == QLatin1String(n.name))
            return n.type;
    return std::nullopt;
}

BarcodeItem BarcodeItemOf(const TemplateBarcode& e)
{
    BarcodeItem item;
    // Sizes narrow to float and the band to int16_t; Modules and HumanText stay as a new item has
    // them.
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
    // Without a known symbology nothing is encoded and the item keeps its old modules and text.
    if (!type)
        return {};
    // A fresh encoder per call keeps earlier messages out of this result.
    clsBarCode encoder;
    // A Code 128 item bound to a product code gets its start character here
    // and prints the code as it stands.
    QString text = item.Data.trimmed();
    const bool started = *type == clsBarCode::Code128 && Code128Encoder::addStart(text);
    item.Modules = encoder.BarEncode(text, *type, true, false);
    // After an error the item shows no text; otherwise a started Code 128 shows the trimmed data
    // without its start character.
    if (!encoder.ErrorText.isEmpty())
        item.HumanText.clear();
    else
        item.HumanText = started ? item.Data.trimmed() : encoder.pbDataCode;
    QStringList said;
    // Messages come error first, then warning; empty ones are left out.
    for (const QString& text : {encoder.ErrorText, encoder.WarningText})
        if (!text.isEmpty())
            said << text;
    return said;
}

}
