#pragma once
#include <QString>

class LayoutSettings;

// The head of a column of a printed list: its caption (Label<key>) and
// whether it shows. A column a "Don't print" switch hides keeps its place,
// with an empty head and empty cells.
struct ColumnHead {
    QString caption;
    bool shown = true;

    // The head of the caption `key`, hidden while the switch `hiddenBy` is on
    // (-1: never hidden).
    static ColumnHead read(const LayoutSettings& settings, int key, int hiddenBy);
};
