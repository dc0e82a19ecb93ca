#pragma once
#include "documents/editor/editorconfig.h"

struct NumberFormats;

// The receiving list as the shared editor machinery sees it: its boxes and
// labels (one tax, the vendor's invoice, the purchase order received under,
// the date received), its line grid with the receive quantity and price and
// the locked landed cost, how a typed code and a picked product fill a
// line, the vendor, missing products priced at the landed cost, and the
// steps after the commit (the order's payments, the products' cost).
class ReceiverConfig {
public:
    // The formats the grid's numbers show in.
    static EditorConfig make(const NumberFormats& formats);
    // The grid's columns as the load lays them out: the captions of the
    // labels, the receive columns' fixed ones.
    static QList<LineColumn> grid(const QMap<int, QString>& captions, const NumberFormats& formats);
    // The fixed captions the grid takes when it is laid out again (after
    // the print options, or when "Serial #" is checked), by line field.
    static QString fixedCaption(const QString& field);
    // The label whose caption heads a line field's column; -1 for the fixed ones.
    static int labelOfField(const QString& field);
};
