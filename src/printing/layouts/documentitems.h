#pragma once
#include <QString>

class LayoutContext;

// The item table of a document: one row per line, descriptions wrapped over
// continuation rows, dividers, and page breaks that repeat the column heads.
class DocumentItems {
public:
    // Lays out the lines of the document numbered `number` from CursorY on;
    // leaves CursorY under the last row (unchanged when there are none).
    static void addItemLines(const LayoutContext& layout, const QString& number, bool serialized);
    // The page header and the column heads of a continuation page; CursorY 650.
    static void addItemColumnHeads(const LayoutContext& layout);

    // The column heads in font 3 at y (first page and continuation pages).
    static void addHeads(const LayoutContext& layout, double y, bool trimCode);
    // The five column dividers from y1 to y2; a hidden column's divider has
    // zero length.
    static void addDividers(const LayoutContext& layout, double y1, double y2, double drawWidth);
};
