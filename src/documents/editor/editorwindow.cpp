/*
 * Gives every editor dialog its shared behaviour: the outcome published at construction and again
 * on close, one guarded close path through reject, and Esc handling. It also provides helpers that
 * build header boxes, buttons and menu items wired to the editor's logic. Closing asks the
 * DocumentEditor first, and m_closing is set only once it agrees, so later calls close without
 * asking again. Picker positions are worked out from the party box and the grid each time a picker
 * opens.
 */
#include "documents/editor/editorwindow.h"
#include "app/dialogs/boxtyping.h"
#include "app/dialogs/commentbox.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/lineeditor.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

EditorWindow::EditorWindow(DocumentEditor& editor, QWidget* parent)
    : QDialog(parent)
    , m_editor(editor)
{
    setWindowTitle(editor.kind().caption);
    // Published at once, so the properties exist before the first save or close.
    publishOutcome();
}

void EditorWindow::publishOutcome()
{
    m_editor.outcome().publish(*this, m_editor.kind());
}

bool EditorWindow::mayClose()
{
    if (m_closing)
        return true;
    // The editor decides whether the window may close; a refusal keeps the window open and leaves
    // m_closing unset, so the next attempt asks again.
    if (!m_editor.close())
        return false;
    m_closing = true;
    // Published again after the close is accepted, so the opener reads the state as it stands at
    // close.
    publishOutcome();
    return true;
}

void EditorWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc is consumed in both cases and never reaches QDialog, which would reject on its own.
        if (!m_editor.lineEditor().lineAdded())
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EditorWindow::showEvent(QShowEvent* event)
{
    BoxTyping::apply(*this);
    QDialog::showEvent(event);
}

void EditorWindow::leaveFocusedBox()
{
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
}

void EditorWindow::reject()
{
    if (mayClose())
        QDialog::reject();
}

QLineEdit* EditorWindow::headerBox(int index, bool readOnly, std::function<void(const QString&)> typed,
                                  std::function<void()> left, std::function<void()> shown)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("txtFields%1").arg(index));
    edit->setReadOnly(readOnly);
    // shown runs after typed, so every box reflects what the typed text changed.
    connect(edit, &QLineEdit::textEdited, this, [typed, shown](const QString& text) {
        typed(text);
        shown();
    });
    connect(edit, &QLineEdit::editingFinished, this, [edit, left, shown] {
        // Read-only boxes skip the leave rules but are still shown again.
        if (!edit->isReadOnly())
            left();
        shown();
    });
    return edit;
}

QPushButton* EditorWindow::button(const QString& name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

QAction* EditorWindow::menuItem(QMenu* menu, const char* name, const char* caption, std::function<void()> run)
{
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return a;
}

std::function<void()> EditorWindow::clickOf(const char* buttonName)
{
    return [this, buttonName] {
        // The button is found by name at each call, so a disabled or missing button makes the menu
        // item do nothing.
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(buttonName)); b && b->isEnabled())
            b->click();
    };
}

void EditorWindow::placePickers(QWidget* partyBox, QAbstractItemView* lines, DocumentPickerAt documents)
{
    // Guarded pointers let the place function, kept by the editor, find a deleted box or grid as
    // null instead of dangling.
    const QPointer<QWidget> box(partyBox);
    const QPointer<QAbstractItemView> grid(lines);
    m_editor.setPickerPlace([this, box, grid, documents](const QString& regim) {
        PickerPlace place;
        place.owner = this;
        const auto under = [](const QWidget& w, const QRect& r) { return w.mapToGlobal(r.bottomLeft()); };
        const bool product = regim == QLatin1String("Product");
        const bool party = regim == QLatin1String("Customer") || regim == QLatin1String("Vendor");
        if (party && box) {
            place.topLeft = under(*box, box->rect());
        } else if (grid && (product || (!party && documents == DocumentPickerAt::UnderCurrentLine))) {
            const QRect line = grid->visualRect(grid->currentIndex());
            // With no current line, the picker opens below the grid's top-left pixel.
            place.topLeft = line.isValid() ? under(*grid->viewport(), QRect(0, line.top(), 1, line.height()))
                                           : under(*grid, QRect(0, 0, 1, 1));
        } else if (grid) {
            place.topLeft = under(*grid, grid->rect());
        }
        return place;
    });
}

void EditorWindow::showBoxes(const HeaderBinder& binder, const QMap<int, QLineEdit*>& boxes,
                             const std::function<QString(int)>& textOf)
{
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
        const QString text = textOf ? textOf(it.key()) : binder.text(it.key());
        // The length first: a stored text longer than the column is never laid out whole.
        if (const int max = binder.maxLength(it.key()); max > 0)
            it.value()->setMaxLength(max);
        if (it.value()->text() != text)
            it.value()->setText(text);
    }
}

void EditorWindow::showText(CommentBox* edit, const QString& text)
{
    edit->showText(text);
}
