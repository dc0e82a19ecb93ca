/*
 * Names unnamed controls for accessibility in two passes. First, each label that has a buddy maps
 * that buddy to the label's caption; then every descendant widget without an accessible name gets
 * one. Buttons use their own caption; line edits, text edits, combos and item views use their
 * label's caption; all other widgets are left alone. If the chosen name is empty, the object name
 * is used instead.
 */
#include "documents/editor/accessiblenames.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

namespace {
QString caption(QString text)
{
    // Removes each "&" that is not followed by another "&": "&Save" becomes "Save", and "A&&B"
    // becomes "A&B".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.trimmed();
}
}

void AccessibleNames::apply(QWidget& window)
{
    QHash<QWidget*, QString> labelled;
    for (QLabel* l : window.findChildren<QLabel*>()) {
        if (l->buddy())
            labelled.insert(l->buddy(), caption(l->text()));
    }
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->accessibleName().isEmpty())
            continue;
        QString name;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            name = caption(b->text());
        else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
                 || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w))
            name = labelled.value(w);
        else
            continue;
        // A button with no text, or a box with no label, falls back to its object name.
        w->setAccessibleName(name.isEmpty() ? w->objectName() : name);
    }
}
