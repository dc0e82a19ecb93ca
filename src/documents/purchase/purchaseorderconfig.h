#pragma once
#include "documents/editor/editorconfig.h"

struct NumberFormats;

// The purchase order as the shared editor machinery sees it: its boxes and
// labels, its line grid, one fill for a typed code and a picked product (the
// vendor's side of the product: PODescription, TaxPo, ListPrice), the vendor
// and the missing products priced at cost.
class PurchaseOrderConfig {
public:
    // The formats the grid's numbers show in.
    static EditorConfig make(const NumberFormats& formats);
    // The ship-to lines of a new order: the own company's shipping address.
    static void shipToFromCompany(DocumentEditor& editor);
};
