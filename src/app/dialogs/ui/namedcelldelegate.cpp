#include "app/dialogs/ui/namedcelldelegate.h"
#include "app/util/captiontext.h"

QWidget* NamedCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor)
        editor->setAccessibleName(nameOf(index));
    return editor;
}

QString NamedCellDelegate::nameOf(const QModelIndex& index)
{
    const QAbstractItemModel* model = index.model();
    if (!model)
        return {};
    // A model that names its columns for a listener says so; else the heading shown.
    QString column = model->headerData(index.column(), Qt::Horizontal, Qt::AccessibleTextRole).toString();
    if (column.isEmpty())
        column = CaptionText::spoken(model->headerData(index.column(), Qt::Horizontal).toString());
    // The column first: moving along a line, the clerk hears what changed first.
    return QStringLiteral("%1, line %2").arg(column).arg(index.row() + 1);
}
