#pragma once
#include "documents/editor/editorconfig.h"

// Two editors' configurations as the tests drive them: a sale document
// (invoice or sale order) and a purchase order.
namespace TestConfigs {
EditorConfig sale(const QString& kind);
EditorConfig purchaseOrder();
}
