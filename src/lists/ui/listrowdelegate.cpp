/*
 * Paints cells as the default styled delegate does, without the check box.
 */
#include "lists/ui/listrowdelegate.h"

void ListRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
}
