#include "documents/editor/ui/linegridview.h"
#include "app/core/appcontext.h"
#include "app/dialogs/ui/namedcelldelegate.h"
#include "documents/editor/ui/cellbuttondelegate.h"
#include "documents/editor/linetablemodel.h"
#include <QApplication>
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
    setItemDelegate(new NamedCellDelegate(this));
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
// The cell an open editor edits (a property of the editor).
constexpr char EditedCell[] = "lineGridCell";
// Set on an editor a move opened, until its first click or key: that click
// leaves its whole text selected.
constexpr char OpenedByMove[] = "lineGridOpenedByMove";

// A cell editor the user has typed into; editors of other kinds count as typed.
bool typedInto(QWidget* editor)
{
    auto* box = qobject_cast<QLineEdit*>(editor);
    return !box || box->isModified();
}
}

void LineGridView::commitData(QWidget* editor)
{
    if (!typedInto(editor))
        return;
    // A number cell shows its value rounded to the column's format; the same
    // text typed back changes nothing, and keeps the places the cell hides.
    const QModelIndex at = editor->property(EditedCell).value<QPersistentModelIndex>();
    auto* box = qobject_cast<QLineEdit*>(editor);
    if (box && m_model && at.isValid() && m_model->column(at.column()).check == LineColumn::Check::Number
        && box->text().trimmed() == m_model->data(at, Qt::EditRole).toString().trimmed())
        return;
    QTableView::commitData(editor);
}

bool LineGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    QWidget* editor = indexWidget(index);
    if (!editor)
        return true;
    editor->setProperty(EditedCell, QVariant::fromValue(QPersistentModelIndex(index)));
    // Opened by a move (Tab, Return, a command), not by a key or a click: the
    // clerk's click into it, as into a closed cell, must not drop the selection.
    if (!event && qobject_cast<QLineEdit*>(editor)) {
        editor->setProperty(OpenedByMove, true);
        editor->installEventFilter(this);
    }
    return true;
}

bool LineGridView::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && box->property(OpenedByMove).toBool()) {
        if (event->type() == QEvent::KeyPress)
            box->setProperty(OpenedByMove, false);
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            box->setProperty(OpenedByMove, false);
            // A click only put the caret somewhere: the first key replaces the
            // text, as a click into a closed cell does. A part dragged over stays.
            if (!box->isModified() && !box->hasSelectedText())
                box->selectAll();
        }
    }
    return QTableView::eventFilter(watched, event);
}

QModelIndex LineGridView::nextTypingCell(const QModelIndex& from, bool forward) const
{
    if (!m_model)
        return {};
    const int columns = m_model->columnCount();
    const int cells = m_model->rowCount() * columns;
    const auto typing = [&](int cell) {
        const QModelIndex at = m_model->index(cell / columns, cell % columns);
        return !isColumnHidden(at.column()) && (m_model->flags(at) & Qt::ItemIsEditable);
    };
    int cell = from.isValid() ? from.row() * columns + from.column() : (forward ? -1 : cells);
    for (cell += forward ? 1 : -1; cell >= 0 && cell < cells; cell += forward ? 1 : -1) {
        if (typing(cell))
            return m_model->index(cell / columns, cell % columns);
    }
    return {};
}

bool LineGridView::moveTo(const QModelIndex& to)
{
    if (!to.isValid())
        return false;
    setCurrentIndex(to);
    edit(to, AllEditTriggers, nullptr);
    return true;
}

void LineGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The delegate ends a cell left with Return as one to submit; here it moves on.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        hint = QAbstractItemDelegate::EditNextItem;
    QTableView::closeEditor(editor, hint);
    emit cellClosed();
}

QModelIndex LineGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveNext || action == MovePrevious)
        return nextTypingCell(currentIndex(), action == MoveNext);
    return QTableView::moveCursor(action, modifiers);
}

void LineGridView::keepTyping(QWidget* before)
{
    QWidget* top = window();
    // The keys go somewhere in the window already, or will when it is active
    // again (a box is still on its way out).
    const QWidget* focused = top->isActiveWindow() ? QApplication::focusWidget() : top->focusWidget();
    if (focused && focused->isVisible() && top->isAncestorOf(focused))
        return;
    if (before && before != top && before->isVisible() && top->isAncestorOf(before)) {
        before->setFocus();
        return;
    }
    const QModelIndex at = currentIndex();
    if (QWidget* editor = at.isValid() ? indexWidget(at) : nullptr)
        editor->setFocus();
    else
        setFocus();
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
    // Shown again whole and selected, as it opened: the first key typed replaces it.
    if (auto* box = qobject_cast<QLineEdit*>(editor))
        box->selectAll();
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
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Past the last cell Tab takes the focus on to the next control.
        if (!moveTo(nextTypingCell(at, event->key() == Qt::Key_Tab)))
            QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return in an open cell editor reaches the grid as well; the editor's
        // own close moves on then. Past the last cell Return stays where it is.
        if (state() == EditingState)
            QTableView::keyPressEvent(event);
        else
            moveTo(nextTypingCell(at, true));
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
