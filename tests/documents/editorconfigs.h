#pragma once
#include "documents/editor/editorconfig.h"

// Editors' configurations as the tests drive them: a sale document
// (invoice or sale order), a purchase order, and the header and lines of a
// receiving list and a payment as far as their totals need them.
namespace TestConfigs {
EditorConfig sale(const QString& kind);
EditorConfig purchaseOrder();
EditorConfig receiving();
EditorConfig payment(const QString& mode);
}
