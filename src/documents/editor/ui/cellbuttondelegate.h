#pragma once
#include "app/dialogs/ui/namedcelldelegate.h"

// Draws the small button at the right of the cells of a column that has one
// (the product code's picker) and reports a click on it.
class CellButtonDelegate : public NamedCellDelegate {
    Q_OBJECT
public:
    using NamedCellDelegate::NamedCellDelegate;
    // The button's place inside a cell.
    static QRect buttonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void buttonClicked(const QModelIndex& index);
};
