/*
 * Gives every one-line and multi-line text box in a window one shared key filter, owned by the
 * window, which empties a box holding only a single space just before a printable key or Paste
 * reaches it. apply also makes Tab in multi-line boxes move the focus.
 */
#include "app/dialogs/ui/boxtyping.h"
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

// The blank an empty value shows as.
bool showsOnlyTheBlank(const QString& text)
{
    return text == QLatin1String(" ");
}

// A key that puts text into a box: a printable character or Paste.
bool typesText(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Paste))
        return true;
    // Paste is tested before this check because its usual chord carries Ctrl. Any other Ctrl, Alt
    // or Meta chord is a shortcut and leaves the blank in place.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

}

void BoxTyping::apply(QWidget& window)
{
    // A second call finds the filter it already made as a direct child and returns, so no box is
    // filtered twice.
    if (window.findChild<BoxTyping*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto* typing = new BoxTyping(&window);
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        box->installEventFilter(typing);
    for (QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>()) {
        box->setTabChangesFocus(true);
        box->installEventFilter(typing);
    }
}

bool BoxTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !typesText(*static_cast<QKeyEvent*>(event)))
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(watched)) {
        if (!line->isReadOnly() && showsOnlyTheBlank(line->text()))
            line->clear();
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(watched)) {
        if (!text->isReadOnly() && showsOnlyTheBlank(text->toPlainText()))
            text->clear();
    }
    // The key is never consumed, so once the blank is cleared the key itself still types into the
    // box.
    return false;
}
