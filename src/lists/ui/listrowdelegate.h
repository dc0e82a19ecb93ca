#pragma once
#include <QStyledItemDelegate>

// Draws a list's cells by their text and colours only. A marked row's cells
// carry the checked state, so a screen reader says the row is marked; the
// row's colour shows it on screen, with no check box drawn in every cell.
class ListRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
