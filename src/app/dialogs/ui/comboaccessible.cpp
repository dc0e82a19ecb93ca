#include "app/dialogs/ui/comboaccessible.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

namespace {

QAccessibleInterface* comboFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QComboBox") && qobject_cast<QComboBox*>(object))
        return new ComboAccessible(static_cast<QWidget*>(object));
    return nullptr;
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
    return static_cast<QComboBox*>(object());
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
        [[fallthrough]];
    case QAccessible::Value:
        text = combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
        break;
    case QAccessible::Accelerator:
        text = QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        break;
    default:
        break;
    }
    return text.isEmpty() ? QAccessibleWidget::text(t) : text;
}

QAccessible::State ComboAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = isValid() && combo()->view()->isVisible();
    s.editable = combo()->isEditable();
    return s;
}

QStringList ComboAccessible::actionNames() const
{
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
    if (combo()->view()->isVisible())
        combo()->hidePopup();
    else
        combo()->showPopup();
}

QStringList ComboAccessible::keyBindingsForAction(const QString&) const
{
    return {};
}
