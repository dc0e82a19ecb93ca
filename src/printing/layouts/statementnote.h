#pragma once

class LayoutContext;

// The free note that ends a statement, between two rules, from CursorY.
class StatementNote {
public:
    // Opens a new page first when the note's block does not fit; lines that
    // would start below the printable area go on further pages.
    static void addStatementNote(const LayoutContext& layout);
};
