/*
 * Keeps a card's widgets and the editor's header binder in step. Typing reaches typed(), which
 * writes the binder and marks the state changed; it does nothing while a refresh runs or when the
 * text equals the stored one. refresh() and show() push binder texts back into the widgets under
 * the m_refreshing guard, so the change signals they fire do not count as typing. The event filter
 * colours a focused box, and on focus out it lets the editor's leaveBox rewrite the text and then
 * shows the result.
 */
#include "documents/cards/ui/cardfields.h"
#include "app/dialogs/ui/commentbox.h"
#include "documents/editor/documenteditor.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

CardFields::CardFields(DocumentEditor& editor, QObject* parent)
    : QObject(parent)
    , m_editor(editor)
{
}

void CardFields::track(int box, QWidget* w)
{
    // Inserting a box again replaces the earlier widget in the hash. The earlier widget keeps the
    // filter, but its lookup then yields -1 and the filter ignores it.
    m_widgets.insert(box, w);
    w->installEventFilter(this);
}

void CardFields::addLine(int box, QLineEdit* edit)
{
    track(box, edit);
    // textEdited fires only on user edits, not on setText. The text and combo signals do fire on
    // programmatic changes, and those rely on the m_refreshing guard.
    connect(edit, &QLineEdit::textEdited, this, [this, box](const QString& t) { typed(box, t); });
}

void CardFields::addText(int box, QPlainTextEdit* edit)
{
    track(box, edit);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, box, edit] { typed(box, edit->toPlainText()); });
}

void CardFields::addCombo(int box, QComboBox* combo)
{
    // Made editable so the combo has a line edit, whose maximum length show() can set and whose
    // text is the column's value.
    combo->setEditable(true);
    track(box, combo);
    connect(combo, &QComboBox::currentTextChanged, this, [this, box](const QString& t) { typed(box, t); });
}

void CardFields::addCheck(const QString& column, QCheckBox* check)
{
    m_checks.insert(column, check);
    connect(check, &QCheckBox::toggled, this, [this, column](bool on) {
        if (m_refreshing)
            return;
        // The binder stores 1 or 0, and the card is marked changed only when setColumn returns
        // true.
        if (m_editor.binder().setColumn(column, on ? 1 : 0))
            m_editor.state().changed();
    });
}

void CardFields::typed(int box, const QString& text)
{
    // Comparing with the binder text drops signals that repeat the stored value, so such a signal
    // never marks the card dirty.
    if (m_refreshing || text == m_editor.binder().text(box))
        return;
    m_editor.binder().setText(box, text);
    m_editor.state().changed();
}

void CardFields::show(int box)
{
    QWidget* w = m_widgets.value(box);
    const QString text = m_editor.binder().text(box);
    const int max = m_editor.binder().maxLength(box);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (max > 0)
            e->setMaxLength(max);
        // The text is replaced only when it differs, so an unchanged box keeps its cursor and
        // fires no change signal.
        if (e->text() != text)
            e->setText(text);
    } else if (auto* box = qobject_cast<CommentBox*>(w)) {
        box->showText(text);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        if (t->toPlainText() != text)
            t->setPlainText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (max > 0 && c->lineEdit())
            c->lineEdit()->setMaxLength(max);
        if (c->currentText() != text)
            c->setEditText(text);
    }
}

void CardFields::refresh()
{
    m_refreshing = true;
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
        show(it.key());
    for (auto it = m_checks.constBegin(); it != m_checks.constEnd(); ++it)
        it.value()->setChecked(m_editor.header().value(it.key()).toInt() != 0);
    m_refreshing = false;
}

bool CardFields::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Widgets that were never tracked, the check boxes among them, yield -1 and pass through
    // untouched.
    const int box = m_widgets.key(w, -1);
    if (box < 0)
        return false;
    if (event->type() == QEvent::FocusIn) {
        if (m_focusColour.isValid()) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, m_focusColour);
            w->setPalette(p);
        }
        // Returning false lets the widget still handle its own focus event.
        return false;
    }
    if (m_focusColour.isValid())
        w->setPalette(QPalette());
    // leaveBox may rewrite the binder text, for instance a blank number box becomes "0". The box
    // is shown again under the guard so the rewrite is not taken as typing.
    const bool notNumber = m_editor.leaveBox(box);
    m_refreshing = true;
    show(box);
    m_refreshing = false;
    // Emitted only after the box shows its corrected text.
    if (notNumber)
        emit refused();
    return false;
}
