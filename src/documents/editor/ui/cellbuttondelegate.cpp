/*
 * Draws a square "..." button at the right edge of a cell, over the normal item, and reports a
 * click on it through buttonClicked. paint and editorEvent share buttonRect, so the area that
 * reacts to a click is exactly the drawn square. Every other event goes to NamedCellDelegate.
 */
#include "documents/editor/ui/cellbuttondelegate.h"
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

QRect CellButtonDelegate::buttonRect(const QRect& cell)
{
    const int side = cell.height();
    // The square is as tall as the cell and aligned to its right edge: a cell spanning x 0 to 99
    // and 20 high gets a button from x 80 to 99.
    return QRect(cell.right() - side + 1, cell.top(), side, side);
}

void CellButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("...");
    // The button is always drawn enabled, whatever the cell's state.
    button.state = QStyle::State_Enabled;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

bool CellButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (buttonRect(option.rect).contains(mouse->position().toPoint())) {
            emit buttonClicked(index);
            // Returning true consumes the release, so NamedCellDelegate never sees it.
            return true;
        }
    }
    return NamedCellDelegate::editorEvent(event, model, option, index);
}
