/*
 * Puts ComboAccessible in place of Qt's account of QComboBox and attaches a ValueTeller to each
 * combo it is asked about. ComboAccessible names a combo by its accessible name, falls back to its
 * value, and exposes that value as text. For an editable combo, every text method other than
 * reading forwards to the line edit's own text interface through typed(). ValueTeller keeps the
 * bus told of the current value through currentTextChanged and through Paint and Show events.
 */
#include "app/dialogs/ui/comboaccessible.h"
#include "app/dialogs/ui/textslice.h"
#include "app/dialogs/ui/toldtext.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace {

// Tells the bridge each new value as a change of the combo's text, so a
// screen reader hears it when keys or the list change it. A list refilled
// with the combo's signals blocked says nothing: its new value is told when
// the combo next shows it, so the bus always holds what the combo holds and
// the next change removes that.
class ValueTeller : public QObject {
public:
    // Parented to the combo, the teller is deleted with it. m_told starts from the value the combo
    // shows now.
    explicit ValueTeller(QComboBox* combo) : QObject(combo), m_combo(combo), m_told(combo->currentText())
    {
        connect(combo, &QComboBox::currentTextChanged, this, &ValueTeller::tell);
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::Show)
            tell(m_combo->currentText());
        // Returning false lets the combo paint and show as usual.
        return false;
    }

private:
    void tell(const QString& now) { m_told.tell(m_combo, now); }

    QComboBox* m_combo;
    ToldText m_told;
};

QAccessibleInterface* comboFactory(const QString& className, QObject* object)
{
    // The class name is checked first, so any other class gets null at once and keeps Qt's
    // account.
    auto* combo = className == QLatin1String("QComboBox") ? qobject_cast<QComboBox*>(object) : nullptr;
    if (!combo)
        return nullptr;
    // Asked once for each combo: the accessible object lives as long as it.
    new ValueTeller(combo);
    return new ComboAccessible(combo);
}

}

ComboAccessible::ComboAccessible(QWidget* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

void ComboAccessible::install()
{
    static const bool installed = [] {
        // Factories installed later are asked first.
        QAccessible::installFactory(&comboFactory);
        return true;
    }();
    (void)installed;
}

QComboBox* ComboAccessible::combo() const
{
    // The cast holds because comboFactory builds this object only for a QComboBox.
    return static_cast<QComboBox*>(object());
}

QString ComboAccessible::value() const
{
    // An editable combo's value is what has been typed, which need not match any item.
    return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
}

QAccessibleTextInterface* ComboAccessible::typed() const
{
    // Null for a plain combo, so the text methods below give a fixed read-only answer.
    if (!combo()->isEditable())
        return nullptr;
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(combo()->lineEdit());
    // The edit may have no accessible interface or no text interface, and either case gives null.
    return edit ? edit->textInterface() : nullptr;
}

void* ComboAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

int ComboAccessible::childCount() const
{
    // The list, and the text box of an editable combo.
    return combo()->isEditable() ? 2 : 1;
}

QAccessibleInterface* ComboAccessible::child(int index) const
{
    if (index == 0)
        return QAccessible::queryAccessibleInterface(combo()->view());
    // Index 1 exists only while the combo is editable, matching childCount.
    if (index == 1 && combo()->isEditable())
        return QAccessible::queryAccessibleInterface(combo()->lineEdit());
    return nullptr;
}

int ComboAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    if (child->object() == combo()->view())
        return 0;
    if (combo()->isEditable() && child->object() == combo()->lineEdit())
        return 1;
    return -1;
}

QAccessibleInterface* ComboAccessible::childAt(int x, int y) const
{
    if (combo()->isEditable() && combo()->lineEdit()->rect().contains(x, y))
        return child(1);
    return nullptr;
}

QAccessibleInterface* ComboAccessible::focusChild() const
{
    // An editable combo's text box never has the focus itself, yet is what is typed into.
    return combo()->isEditable() ? child(1) : nullptr;
}

QString ComboAccessible::text(QAccessible::Text t) const
{
    QString text;
    switch (t) {
    case QAccessible::Name:
        text = combo()->accessibleName();
        if (!text.isEmpty())
            break;
        // An empty accessible name falls through to the value: an unnamed combo showing "All" is
        // named "All".
        [[fallthrough]];
    case QAccessible::Value:
        text = value();
        break;
    case QAccessible::Accelerator:
        // The Down key is given as the accelerator, in the platform's own text for it.
        text = QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        break;
    default:
        break;
    }
    // Empty results, and every other kind of text, come from QAccessibleWidget.
    return text.isEmpty() ? QAccessibleWidget::text(t) : text;
}

QAccessible::State ComboAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    // isValid is checked before the combo is touched. Expanded means its popup list is visible.
    s.expanded = isValid() && combo()->view()->isVisible();
    s.editable = combo()->isEditable();
    return s;
}

QStringList ComboAccessible::actionNames() const
{
    // Both actions do the same thing: toggle the popup.
    return {showMenuAction(), pressAction()};
}

QString ComboAccessible::localizedActionDescription(const QString& actionName) const
{
    if (actionName == showMenuAction() || actionName == pressAction())
        return QComboBox::tr("Open the combo box selection popup");
    return {};
}

void ComboAccessible::doAction(const QString& actionName)
{
    if (actionName != showMenuAction() && actionName != pressAction())
        return;
    // A visible list closes and a hidden one opens.
    if (combo()->view()->isVisible())
        combo()->hidePopup();
    else
        combo()->showPopup();
}

QStringList ComboAccessible::keyBindingsForAction(const QString&) const
{
    return {};
}

void ComboAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // The offsets stay 0 unless the line edit answers.
    if (QAccessibleTextInterface* t = typed())
        t->selection(selectionIndex, startOffset, endOffset);
}

int ComboAccessible::selectionCount() const
{
    QAccessibleTextInterface* t = typed();
    return t ? t->selectionCount() : 0;
}

void ComboAccessible::addSelection(int startOffset, int endOffset)
{
    if (QAccessibleTextInterface* t = typed())
        t->addSelection(startOffset, endOffset);
}

void ComboAccessible::removeSelection(int selectionIndex)
{
    if (QAccessibleTextInterface* t = typed())
        t->removeSelection(selectionIndex);
}

void ComboAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (QAccessibleTextInterface* t = typed())
        t->setSelection(selectionIndex, startOffset, endOffset);
}

int ComboAccessible::cursorPosition() const
{
    QAccessibleTextInterface* t = typed();
    return t ? t->cursorPosition() : 0;
}

void ComboAccessible::setCursorPosition(int position)
{
    if (QAccessibleTextInterface* t = typed())
        t->setCursorPosition(position);
}

QString ComboAccessible::text(int startOffset, int endOffset) const
{
    // Reading uses value() in both modes, so the text and its length agree with the Value the
    // combo reports.
    return textSlice(value(), startOffset, endOffset);
}

int ComboAccessible::characterCount() const
{
    return int(value().size());
}

QRect ComboAccessible::characterRect(int offset) const
{
    QAccessibleTextInterface* t = typed();
    return t ? t->characterRect(offset) : QRect();
}

int ComboAccessible::offsetAtPoint(const QPoint& point) const
{
    QAccessibleTextInterface* t = typed();
    return t ? t->offsetAtPoint(point) : -1;
}

void ComboAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    if (QAccessibleTextInterface* t = typed())
        t->scrollToSubstring(startIndex, endIndex);
}

QString ComboAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // An editable combo takes its runs from the line edit.
    if (QAccessibleTextInterface* t = typed())
        return t->attributes(offset, startOffset, endOffset);
    // One run of plain text.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
