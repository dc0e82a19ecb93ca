#include "documents/editor/ui/linegridview.h"
#include "app/core/appcontext.h"
#include "documents/editor/ui/cellbuttondelegate.h"
#include "documents/editor/linetablemodel.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

LineGridView::LineGridView(QWidget* parent)
    : QTableView(parent)
    , m_button(new CellButtonDelegate(this))
{
    connect(m_button, &CellButtonDelegate::buttonClicked, this,
            [this](const QModelIndex& at) { emit cellButtonClicked(at.row(), at.column()); });
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
    verticalHeader()->setDefaultSectionSize(pixels(250));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::SelectedClicked);
}

int LineGridView::pixels(int twips) const
{
    return twips * logicalDpiX() / 1440;
}

int LineGridView::codeRoom() const
{
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const QRect cell(0, 0, 0, verticalHeader()->defaultSectionSize());
    return fontMetrics().horizontalAdvance(QString(CodeDigits, QLatin1Char('0'))) + 2 * margin
         + CellButtonDelegate::buttonRect(cell).width() + 2 * showGrid();
}

void LineGridView::setLineModel(LineTableModel* model)
{
    m_model = model;
    setModel(model);
    connect(model, &LineTableModel::cellRefused, this, [](int, int, const QString& message) {
        MessageRequest r;
        r.text = message;
        r.icon = MsgIcon::Warning;
        messages().show(r);
    });
    connect(model, &QAbstractItemModel::modelReset, this, &LineGridView::applyColumns);
    applyColumns();
}

void LineGridView::applyColumns()
{
    if (!m_model)
        return;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const LineColumn& col = m_model->column(c);
        setColumnHidden(c, !col.visible);
        setItemDelegateForColumn(c, col.button ? m_button : nullptr);
        // Never narrower than the caption over it, whatever the stored width;
        // a code column shows a 13-digit code (an EAN) whole beside its button.
        if (col.width > 0)
            setColumnWidth(c, std::max({pixels(col.width), horizontalHeader()->sectionSizeHint(c),
                                        col.button ? codeRoom() : 0}));
    }
}

namespace {
// A cell editor the user has typed into; editors of other kinds count as typed.
bool typedInto(QWidget* editor)
{
    auto* box = qobject_cast<QLineEdit*>(editor);
    return !box || box->isModified();
}
}

void LineGridView::commitData(QWidget* editor)
{
    if (typedInto(editor))
        QTableView::commitData(editor);
}

void LineGridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    const QModelIndex at = currentIndex();
    QWidget* editor = at.isValid() ? indexWidget(at) : nullptr;
    if (!editor || typedInto(editor) || at.row() < topLeft.row() || at.row() > bottomRight.row()
        || at.column() < topLeft.column() || at.column() > bottomRight.column())
        return;
    if (QAbstractItemDelegate* d = itemDelegateForIndex(at))
        d->setEditorData(editor, at);
}

void LineGridView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex at = currentIndex();
    switch (event->key()) {
    case Qt::Key_F2:
        emit newItemRequested();
        return;
    case Qt::Key_F4:
        emit f4Pressed(at.row(), at.column());
        return;
    case Qt::Key_F7:
        emit findRequested();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void LineGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is a command of the editor (picker, taxable mark), not an edit.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid())
        emit cellDoubleClicked(at.row(), at.column());
}
