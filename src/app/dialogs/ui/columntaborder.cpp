#include "app/dialogs/ui/columntaborder.h"
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QWidget>
#include <algorithm>

namespace {

bool takesTab(const QWidget& w)
{
    return !w.isWindow() && (w.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The widgets of a layout item that Tab reaches, themselves and those inside them.
void collect(QLayoutItem& item, QList<QWidget*>& out)
{
    if (QWidget* w = item.widget()) {
        // A control is one stop whatever it is made of; a frame or group
        // holds stops of its own.
        if (takesTab(*w)) {
            out << w;
            return;
        }
        for (QWidget* inside : w->findChildren<QWidget*>())
            if (takesTab(*inside) && !inside->focusProxy() && !takesTab(*inside->parentWidget()))
                out << inside;
    } else if (QLayout* layout = item.layout()) {
        for (int i = 0; i < layout->count(); ++i)
            collect(*layout->itemAt(i), out);
    }
}

// Each widget's place in the window's present Tab chain.
QHash<const QWidget*, int> chainPlaces(QWidget& window)
{
    QHash<const QWidget*, int> places;
    int n = 0;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window && !places.contains(w); w = w->nextInFocusChain())
        places.insert(w, n++);
    return places;
}

}

void ColumnTabOrder::apply(QWidget& window)
{
    for (QGridLayout* grid : window.findChildren<QGridLayout*>())
        apply(*grid);
}

void ColumnTabOrder::apply(QGridLayout& grid)
{
    QWidget* owner = grid.parentWidget();
    if (!owner)
        return;
    struct Cell {
        int row, column, lastColumn;
        QList<QWidget*> widgets;
    };
    QList<Cell> cells;
    // The columns a caption stands in begin a form column.
    QList<int> starts = {0};
    for (int i = 0; i < grid.count(); ++i) {
        int row = 0, column = 0, rows = 1, columns = 1;
        grid.getItemPosition(i, &row, &column, &rows, &columns);
        QLayoutItem* item = grid.itemAt(i);
        if (qobject_cast<QLabel*>(item->widget()) && !starts.contains(column))
            starts << column;
        Cell cell{row, column, column + columns - 1, {}};
        collect(*item, cell.widgets);
        if (!cell.widgets.isEmpty())
            cells << cell;
    }
    if (cells.size() < 2)
        return;
    std::sort(starts.begin(), starts.end());
    const auto formColumn = [&starts](int column) {
        return int(std::upper_bound(starts.begin(), starts.end(), column) - starts.begin()) - 1;
    };
    // Rows holding a box across form columns cut the grid into bands read one after another.
    QList<int> across;
    for (const Cell& c : cells)
        if (formColumn(c.column) != formColumn(c.lastColumn) && !across.contains(c.row))
            across << c.row;
    const auto band = [&across](int row) {
        int b = 0;
        for (int r : across)
            b += r < row ? 2 : r == row ? 1 : 0;
        return b;
    };
    std::stable_sort(cells.begin(), cells.end(), [&](const Cell& a, const Cell& b) {
        const auto key = [&](const Cell& c) {
            return std::make_tuple(band(c.row), formColumn(c.column), c.row, c.column);
        };
        return key(a) < key(b);
    });
    const QHash<const QWidget*, int> places = chainPlaces(*owner->window());
    QList<QWidget*> order;
    for (Cell& c : cells) {
        std::stable_sort(c.widgets.begin(), c.widgets.end(),
                         [&places](const QWidget* a, const QWidget* b) { return places.value(a) < places.value(b); });
        order << c.widgets;
    }
    // The first keeps its place in the window's chain; the others follow it.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
