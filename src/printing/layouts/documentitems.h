#pragma once

class DocumentModel;
class LayoutContext;

// The item table of a document: one row per line, descriptions wrapped over
// continuation rows, dividers, and page breaks that repeat the column heads.
class DocumentItems {
public:
    // Lays out the model's lines from CursorY on; leaves CursorY under the
    // last row (unchanged when there are none).
    static void addItemLines(const LayoutContext& layout, const DocumentModel& model);
    // The page header and the column heads of a continuation page; CursorY 650.
    static void addItemColumnHeads(const LayoutContext& layout, const DocumentModel& model);

    // The column heads in font 3 at y (first page and continuation pages).
    static void addHeads(const LayoutContext& layout, const DocumentModel& model, double y, bool trimCode);
    // The five column dividers from y1 to y2; a hidden column's divider has
    // zero length.
    static void addDividers(const LayoutContext& layout, const DocumentModel& model, double y1, double y2,
                            double drawWidth);
};
