#pragma once
#include "printing/barcodeitem.h"
#include "templates/barcode/clsbarcode.h"
#include <QString>
#include <QStringList>
#include <optional>

struct TemplateBarcode;

// A template's barcode elements as drawing items, encoded for their symbology.
namespace TemplateBarcodes {

// The symbology of a barcode's stored name, compared in capitals; none for an
// empty or unknown name, so callers draw an empty box instead of guessing.
std::optional<clsBarCode::Symbology> BarcodeTypeCode(const QString& name);

// The drawing item of a barcode element, at (0, 0) of its band, its data
// the code constant; nothing encoded yet.
BarcodeItem BarcodeItemOf(const TemplateBarcode& element);
// Encodes the item's data (trimmed) for its symbology, check digit on and
// compression off, into its modules and text; a refused code keeps no text.
// Gives what the encoder had to say (error, warning), none for a good code.
QStringList EncodeBarcodeItem(BarcodeItem& item);

}
