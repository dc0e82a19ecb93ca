#pragma once

class QGridLayout;
class QWidget;

// Tab as the eye reads a form: down each column of captions and their
// boxes, the columns left to right, never across a row into the next
// column while the first still has boxes below. A grid's columns are cut
// where a caption (a label) stands: the caption's column and those up to the
// next caption's are one form column. A row whose box spans two form
// columns (a notes box under both) is read after the columns above it, and
// the rows below it after it. What one cell holds (a box and its button)
// keeps its own order.
class ColumnTabOrder {
public:
    // Every grid of the window, outer grids before those they hold.
    static void apply(QWidget& window);
    static void apply(QGridLayout& grid);
};
