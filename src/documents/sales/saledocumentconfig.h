#pragma once
#include "documents/editor/editorconfig.h"

class Database;
struct NumberFormats;

// The sale-document editor (invoices and sale orders) as the shared editor
// machinery sees it: its boxes and labels, its line grid, how a typed or
// picked product fills a line and what a chosen customer brings. The steps
// of its own (stock check, paid and sold sums, the order's payments) are
// added by SaleDocument.
class SaleDocumentConfig {
public:
    // Grid columns by index, as the window and the line events know them.
    enum GridColumn { CodeColumn = 2, DescriptionColumn, TaxableColumn, QuantityColumn, PriceColumn,
                      ExtensionColumn, SerialColumn = 10 };
    static constexpr int OrderNumberBox = 22;
    static constexpr int PaidLabel = 19;
    static constexpr int SoldLabel = 40;

    // kind: "Invoice" or "Order"; the database gives the lines' description
    // size, the formats the grid's numbers show in.
    static EditorConfig make(const QString& kind, Database& db, const NumberFormats& formats);
    // The caption of label 1, which no setting replaces.
    static QString numberCaption(const QString& kind);
    static bool isOrder(const QString& kind) { return kind == QLatin1String("Order"); }
};
