/*
 * Turns a barcode element into the plain values of the Bar Code Properties dialog and writes
 * confirmed values back. formOf builds the form, including the band's data-field list and the
 * table row behind each entry. apply writes the form back and lets invalid size boxes leave the
 * element's sizes alone. edit ties the two around a modal run of the dialog, marks the design
 * changed and reports encoding messages for a constant code. The element keeps sizes in twips and
 * the form shows them in millimetres.
 */
#include "templates/ui/barcodeproperties.h"
#include "app/core/appcontext.h"
#include "app/util/conversions.h"
#include "templates/ui/frmbarcode.h"
#include "templates/templatecodec.h"
#include "templates/templatebarcodes.h"
#include "templates/templatedesign.h"
#include "templates/templatefieldtables.h"
#include <cmath>

namespace {

// Stored names in option order.
const char* const kStoredNames[BarcodeProperties::OptionCount] = {
    "EAN13", "EAN8", "UPCA", "UPCE", "ITF", "Code25", "Code39", "Code128", "CodaBar", "MSI", "PostNet"};

QString millimetres(double twips)
{
    // Formatting with 'f' and 2 always gives two decimals, so a size shows as, say, "12.50"
    // whatever its twips.
    return QString::number(twips / TemplateDesign::TwipsPerMm, 'f', 2);
}

// A size box into whole twips, as the element and the template file keep
// them; a box that is no number, or a size the file cannot hold, leaves it.
void takeSize(const QString& text, double& value)
{
    if (!IsNumeric(text))
        return;
    // Rounds to the nearest whole twip before the finite and MaxTwips checks, so an overflowing
    // product is rejected rather than stored.
    const double twips = std::nearbyint(TemplateCodec::ToDoubleLocale(text) * TemplateDesign::TwipsPerMm);
    if (std::isfinite(twips) && std::abs(twips) <= TemplateDocument::MaxTwips)
        value = twips;
}

}

int BarcodeProperties::NumberBarCode(const QString& name)
{
    const QString upper = name.toUpper();
    for (int i = 0; i < OptionCount; ++i)
        if (upper == QString::fromLatin1(kStoredNames[i]).toUpper())
            return i;
    // Any unknown or empty name falls back to option 6, the "Code39" entry of kStoredNames.
    return 6;
}

QString BarcodeProperties::storedName(int option)
{
    return option >= 0 && option < OptionCount ? QString::fromLatin1(kStoredNames[option]) : QString();
}

BarcodeForm BarcodeProperties::formOf(const TemplateBarcode& e, const TemplateFieldTables& tables)
{
    BarcodeForm f;
    f.option = NumberBarCode(e.typeName);
    const int band = static_cast<int>(e.band);
    // Entry 0 is always the blank choice with row 0, so list indexes and fieldRows stay paired.
    f.fields << QString();
    f.fieldRows << 0;
    for (int row = 1; row <= tables.lastFilledRow(band); ++row) {
        const QString caption = tables.row(band, row).caption.trimmed();
        // Blank captions are skipped, so list index and table row can differ: with row 2 blank,
        // fields are "", A, C and fieldRows are 0, 1, 3.
        if (caption.isEmpty())
            continue;
        f.fields << caption;
        f.fieldRows << row;
    }
    f.code = e.code.trimmed();
    f.hideText = e.textMarker == QLatin1String("R1");
    // Binding is judged by the token, not the caption; a caption not found in the list gives
    // fieldIndex -1 and an empty fieldText.
    f.fromField = !e.token.trimmed().isEmpty();
    if (f.fromField) {
        f.fieldIndex = TemplateFieldTables::FindComboItem(f.fields, e.caption.trimmed());
        f.fieldText = f.fieldIndex >= 0 ? f.fields.at(f.fieldIndex) : QString();
    }
    // Only the value 50 reads as not turned; apply writes back 50 or 51.
    f.turned = e.orientation != 50;
    f.height = millimetres(e.height);
    f.width = millimetres(e.width);
    f.top = millimetres(e.top);
    f.left = millimetres(e.left);
    return f;
}

void BarcodeProperties::apply(const BarcodeForm& f, const TemplateFieldTables& tables, TemplateBarcode& e)
{
    e.code = f.code.trimmed();
    e.orientation = f.turned ? 51 : 50;
    // Token and caption are cleared first, so choosing a constant unbinds the element.
    e.token.clear();
    e.caption.clear();
    if (f.fromField && !f.fieldText.isEmpty()) {
        e.caption = f.fieldText.trimmed();
        // Index 0 is the blank entry and has no token; an index outside fieldRows keeps the
        // caption but leaves the token empty.
        if (f.fieldIndex > 0 && f.fieldIndex < f.fieldRows.size())
            e.token = tables.row(static_cast<int>(e.band), f.fieldRows.at(f.fieldIndex)).token;
    }
    e.textMarker = f.hideText ? QStringLiteral("R1") : QString();
    // An option outside 0..10 leaves the stored symbology unchanged.
    if (f.option >= 0 && f.option < OptionCount)
        e.typeName = storedName(f.option);
    takeSize(f.height, e.height);
    takeSize(f.width, e.width);
    takeSize(f.top, e.top);
    takeSize(f.left, e.left);
}

bool BarcodeProperties::edit(TemplateDesign& design, const TemplateDocument::Ref& ref, QWidget* owner)
{
    QList<TemplateBarcode>& barcodes = design.document().barcodes;
    // Only a barcode reference indexing an existing element is edited; anything else returns false
    // untouched.
    if (ref.kind != TemplateElementKind::Barcode || ref.index < 0 || ref.index >= barcodes.size())
        return false;
    TemplateBarcode& e = barcodes[ref.index];
    frmBarCode dialog(owner);
    dialog.setForm(formOf(e, design.fieldTables()));
    modalRunner().run(dialog);
    // A dialog closed without confirming leaves the element and the changed flag as they were.
    if (!dialog.pbChange)
        return false;
    apply(dialog.form(), design.fieldTables(), e);
    design.designChanged = true;
    // Said here, once, and never while painting. A bound element prints its
    // field's value, so only a constant that will print is checked.
    if (e.token.trimmed().isEmpty()) {
        BarcodeItem item = TemplateBarcodes::BarcodeItemOf(e);
        QStringList said = TemplateBarcodes::EncodeBarcodeItem(item);
        // The same message from several checks is shown once.
        said.removeDuplicates();
        for (const QString& text : said)
            messages().info(text);
    }
    return true;
}
