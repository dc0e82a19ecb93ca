#pragma once
#include <QStyledItemDelegate>

// The delegate of a grid whose cells open for typing: a screen reader hears
// an open cell by its column's caption and its line ("Quantity, line 2"),
// not as a bare text box.
class NamedCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The name of the cell at `index` while it is open.
    static QString nameOf(const QModelIndex& index);
};
