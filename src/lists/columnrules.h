#pragma once
#include "lists/columnformat.h"
#include "lists/viewcolumns.h"
#include <QList>

struct ListKind;

// The rules that give every column of a list its caption, width, alignment
// and number format by its name, held as data: the card lists' set, and the
// document lists' set with its three variants (the load, the re-layout after
// New and Edit, the picker's load).
class ColumnRules {
public:
    enum class Variant { Load, Relayout, Picker };

    // The columns of a kind's view as the rules lay them out, in view order.
    // The two number formats are the connection's price and amount formats.
    static QList<ColumnFormat> apply(const ListKind& kind, const QList<ViewColumn>& columns, Variant variant,
                                     const QString& priceFormat, const QString& amountFormat);
};
