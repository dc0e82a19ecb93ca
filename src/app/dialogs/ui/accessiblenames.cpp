#include "app/dialogs/ui/accessiblenames.h"
#include "app/dialogs/ui/comboaccessible.h"
#include "app/dialogs/ui/menuitemaccessible.h"
#include "app/util/captiontext.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

namespace {

QString caption(const QString& text)
{
    return CaptionText::spoken(text);
}

bool hasWord(const QString& text)
{
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

// An editable combo's text box is a control of its own to a screen reader:
// it takes the combo's name.
void nameComboText(QComboBox* combo)
{
    const QString name = combo->accessibleName();
    if (QLineEdit* edit = combo->lineEdit(); edit && !name.isEmpty())
        edit->setAccessibleName(name);
}

bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w);
}

// A part of a composite control (a combo's box, a grid's cell editor or
// corner button, a tab bar's scroll arrows): the composite is what is named.
bool isPart(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p))
            return true;
    }
    return false;
}

QString labelText(QLayoutItem* item)
{
    auto* l = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return l && !l->text().trimmed().isEmpty() ? caption(l->text()) : QString();
}

// The label the layout puts to the left of its item at `at`, else above it.
QString labelBefore(QLayout* layout, int at)
{
    QLayoutItem* item = layout->itemAt(at);
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        QWidget* label = item->widget() ? form->labelForField(item->widget()) : form->labelForField(item->layout());
        if (auto* l = qobject_cast<QLabel*>(label))
            return caption(l->text());
    }
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        QString found = column > 0 ? labelText(grid->itemAtPosition(row, column - 1)) : QString();
        if (found.isEmpty() && row > 0)
            found = labelText(grid->itemAtPosition(row - 1, column));
        return found;
    }
    if (qobject_cast<QBoxLayout*>(layout)) {
        for (int i = at - 1; i >= 0; --i) {
            QLayoutItem* before = layout->itemAt(i);
            if (before->spacerItem())
                continue;
            return labelText(before);
        }
    }
    return {};
}

bool holds(QLayout* layout, QWidget* w)
{
    if (layout->indexOf(w) >= 0)
        return true;
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* inner = layout->itemAt(i)->layout(); inner && holds(inner, w))
            return true;
    }
    return false;
}

// The label the layout puts to the left of the control, else above it.
QString labelInLayout(QLayout* layout, QWidget* w)
{
    if (const int at = layout->indexOf(w); at >= 0)
        return labelBefore(layout, at);
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* inner = layout->itemAt(i)->layout(); inner && holds(inner, w))
            return labelInLayout(inner, w);
    }
    return {};
}

// The label of the row a control opens (a box with buttons after it, the
// row laid out as one item beside or under its label).
QString rowLabel(QLayout* layout, QWidget* w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayout* inner = layout->itemAt(i)->layout();
        if (!inner || !holds(inner, w))
            continue;
        int first = 0;
        while (first < inner->count() && inner->itemAt(first)->spacerItem())
            ++first;
        if (first < inner->count() && inner->itemAt(first)->widget() == w)
            return labelBefore(layout, i);
        return rowLabel(inner, w);
    }
    return {};
}

// Controls of Qt's own dialogs that show no caption of their own.
QString ownDialogName(const QWidget* w)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("unitCombo"), QStringLiteral("Unit")},
        // The print dialog's "..." beside its output file.
        {QStringLiteral("fileBrowser"), QStringLiteral("Choose the output file")},
    };
    return names.value(w->objectName());
}

QGridLayout* gridHolding(QLayout* layout, QWidget* w)
{
    if (layout->indexOf(w) >= 0)
        return qobject_cast<QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* inner = layout->itemAt(i)->layout()) {
            if (QGridLayout* found = gridHolding(inner, w))
                return found;
        }
    }
    return nullptr;
}

QString boxLabel(QWidget* w, const QHash<QWidget*, QString>& buddies)
{
    QString name = buddies.value(w);
    if (name.isEmpty() && w->parentWidget() && w->parentWidget()->layout())
        name = labelInLayout(w->parentWidget()->layout(), w);
    return name;
}

// The widget `up` rows above the control in the grid that holds it.
QWidget* gridAbove(QWidget* w, int up)
{
    QGridLayout* grid = w->parentWidget() && w->parentWidget()->layout()
        ? gridHolding(w->parentWidget()->layout(), w) : nullptr;
    if (!grid)
        return nullptr;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
    QLayoutItem* item = row - up >= 0 ? grid->itemAtPosition(row - up, column) : nullptr;
    return item ? item->widget() : nullptr;
}

// A box stacked under others of its kind with one label for all (the lines
// of an address): that label and the line it is.
QString stackedLine(QWidget* w, const QHash<QWidget*, QString>& buddies)
{
    for (int up = 1;; ++up) {
        QWidget* above = gridAbove(w, up);
        if (!above || above->metaObject() != w->metaObject())
            return {};
        const QString label = boxLabel(above, buddies);
        if (!label.isEmpty())
            return QStringLiteral("%1, line %2").arg(label).arg(up + 1);
    }
}

// A list right under a box in its grid column chooses what the box shows
// (the font dialog's sizes under its Size box): the box's label.
QString boxAbove(QWidget* w, const QHash<QWidget*, QString>& buddies)
{
    QWidget* above = gridAbove(w, 1);
    return qobject_cast<QLineEdit*>(above) ? boxLabel(above, buddies) : QString();
}

QString nameFor(QWidget* w, const QHash<QWidget*, QString>& buddies)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // "...", "=>" or "?" say nothing read aloud: the tool tip says what the button does.
        const QString text = caption(b->text());
        const QString name = hasWord(text) ? text : caption(b->toolTip());
        return name.isEmpty() ? ownDialogName(w) : name;
    }
    QString name = boxLabel(w, buddies);
    if (name.isEmpty())
        name = stackedLine(w, buddies);
    if (name.isEmpty())
        name = caption(w->toolTip());
    if (name.isEmpty()) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            name = caption(e->placeholderText());
    }
    if (name.isEmpty() && w->parentWidget() && w->parentWidget()->layout())
        name = rowLabel(w->parentWidget()->layout(), w);
    if (name.isEmpty())
        name = ownDialogName(w);
    if (name.isEmpty() && qobject_cast<QAbstractItemView*>(w))
        name = boxAbove(w, buddies);
    if (name.isEmpty() && qobject_cast<QAbstractItemView*>(w)) {
        for (QWidget* p = w->parentWidget(); p && name.isEmpty(); p = p->isWindow() ? nullptr : p->parentWidget()) {
            if (auto* group = qobject_cast<QGroupBox*>(p))
                name = caption(group->title());
        }
        if (name.isEmpty())
            name = caption(w->window()->windowTitle());
    }
    return name;
}

// A name given by hand, or a group's title, read as its caption would be:
// "To:" reads "To", a title padded with blanks reads without them.
void tidyName(QWidget* w)
{
    if (!isControl(w) && !qobject_cast<QGroupBox*>(w))
        return;
    if (const QString name = w->accessibleName(); !name.isEmpty()) {
        if (const QString tidy = CaptionText::spokenName(name); tidy != name && !tidy.isEmpty())
            w->setAccessibleName(tidy);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (const QString title = caption(group->title()); !title.isEmpty() && title != group->title())
            w->setAccessibleName(title);
    }
}

const char* const NameFromTitle = "accessibleNameFromTitle";

// A window is named by its title; one with blanks around it or inside
// ("                  Calendar") is read as a caption is, and again at each
// new title.
void nameByTitle(QWidget& window)
{
    if (!window.accessibleName().isEmpty() && !window.property(NameFromTitle).toBool())
        return;
    const QString title = window.windowTitle();
    const QString tidy = CaptionText::spokenName(title);
    const bool differs = !tidy.isEmpty() && tidy != title && !title.contains(QLatin1String("[*]"));
    window.setAccessibleName(differs ? tidy : QString());
    window.setProperty(NameFromTitle, differs);
}

class EveryWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow())
            nameByTitle(*static_cast<QWidget*>(watched));
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() || (isControl(w) && w->accessibleName().isEmpty() && !isPart(w)))
                AccessibleNames::apply(*w->window());
            else
                tidyName(w);
        }
        return false;
    }
};

} // namespace

void AccessibleNames::apply(QWidget& window)
{
    ComboAccessible::install();
    MenuItemAccessible::install();
    if (window.isWindow())
        nameByTitle(window);
    QHash<QWidget*, QString> buddies;
    for (QLabel* l : window.findChildren<QLabel*>()) {
        if (l->buddy())
            buddies.insert(l->buddy(), caption(l->text()));
    }
    for (QWidget* w : window.findChildren<QWidget*>()) {
        tidyName(w);
        if (!w->accessibleName().isEmpty() || !isControl(w) || isPart(w))
            continue;
        // A control nothing names stays unnamed: its object name means nothing to a listener.
        if (const QString name = nameFor(w, buddies); !name.isEmpty())
            w->setAccessibleName(name);
    }
    for (QComboBox* combo : window.findChildren<QComboBox*>()) {
        if (!isPart(combo))
            nameComboText(combo);
    }
}

QString AccessibleNames::fromCaption(const QString& text)
{
    return caption(text);
}

void AccessibleNames::nameValue(QLabel& value, const QString& caption)
{
    value.setAccessibleName(::caption(caption) + QStringLiteral(": ") + value.text().trimmed());
}

void AccessibleNames::applyToEveryWindow()
{
    static EveryWindow* filter = nullptr;
    if (filter || !qApp)
        return;
    // Before any combo box or menu item is asked for its account.
    ComboAccessible::install();
    MenuItemAccessible::install();
    filter = new EveryWindow(qApp);
    qApp->installEventFilter(filter);
}

bool AccessibleNames::isReachable(const QWidget& w)
{
    return isControl(&w) && !isPart(&w) && w.isVisible() && w.focusPolicy() != Qt::NoFocus;
}

bool AccessibleNames::isNamed(const QWidget& w)
{
    const QString name = w.accessibleName().trimmed();
    return !name.isEmpty() && name != w.objectName();
}
