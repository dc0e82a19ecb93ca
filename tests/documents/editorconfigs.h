#pragma once
#include "documents/editor/editorconfig.h"

// Editors' configurations as the tests drive them: a sale document
// (invoice or sale order), a purchase order, a receiving list and a payment
// as they ship.
namespace TestConfigs {
EditorConfig sale(const QString& kind);
EditorConfig purchaseOrder();
EditorConfig receiving();
EditorConfig payment(const QString& mode);
}
