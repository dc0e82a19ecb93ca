#pragma once
#include <QString>

// How a list shows one column of its view: what the column rules made of it.
struct ColumnFormat {
    QString field;          // the view's column
    QString caption;        // the field itself unless a rule captions it
    int widthTwips = 0;     // 0: the grid's default width
    bool hidden = false;
    bool rightAligned = false;
    QString format;         // number format ("###,##0.00", "0.00", "#0.####"); "" none

    bool operator==(const ColumnFormat&) const = default;
};
