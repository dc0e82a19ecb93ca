#pragma once
#include "documents/editor/editorconfig.h"

struct Session;

// The purchase order as the shared editor machinery sees it: its boxes and
// labels, its line grid, one fill for a typed code and a picked product (the
// vendor's side of the product: PODescription, TaxPo, ListPrice), the vendor
// and the missing products priced at cost.
class PurchaseOrderConfig {
public:
    // The session gives the grid's number formats.
    static EditorConfig make(const Session& session);
    // The ship-to lines of a new order: the own company's shipping address.
    static void shipToFromCompany(DocumentEditor& editor);
};
