#pragma once
#include "documents/editor/editorconfig.h"

// Editors' configurations as the tests drive them: a sale document
// (invoice or sale order), a purchase order and a payment as they ship, and
// the header and lines of a receiving list as far as its totals need them.
namespace TestConfigs {
EditorConfig sale(const QString& kind);
EditorConfig purchaseOrder();
EditorConfig receiving();
EditorConfig payment(const QString& mode);
}
