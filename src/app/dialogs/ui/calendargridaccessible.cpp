/*
 * Supplies Qt's accessibility layer with an account of CalendarGrid whose value and text are the
 * grid's dayText. install registers gridFactory once. The factory answers only for CalendarGrid
 * objects and returns null for anything else, so Qt keeps its own account of other widgets. Every
 * text read goes through day(), so it matches what the grid tells on refresh.
 */
#include "app/dialogs/ui/calendargridaccessible.h"
#include "app/dialogs/ui/calendargrid.h"
#include "app/dialogs/ui/textslice.h"

namespace {

QAccessibleInterface* gridFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("CalendarGrid"))
        return nullptr;
    auto* grid = qobject_cast<CalendarGrid*>(object);
    return grid ? new CalendarGridAccessible(grid) : nullptr;
}

}

// Moved by arrows and pages like a spin box of dates, as Qt's own date box reads.
CalendarGridAccessible::CalendarGridAccessible(CalendarGrid* grid) : QAccessibleWidget(grid, QAccessible::SpinBox) {}

void CalendarGridAccessible::install()
{
    // A function-local static is initialized only once, so building many grids installs the
    // factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&gridFactory);
        return true;
    }();
    (void)installed;
}

QString CalendarGridAccessible::day() const
{
    // The cast holds because gridFactory builds this object only for a CalendarGrid.
    return static_cast<const CalendarGrid*>(object())->dayText();
}

void* CalendarGridAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString CalendarGridAccessible::text(QAccessible::Text t) const
{
    // The name is left to QAccessibleWidget, which takes the grid's accessible name.
    if (t == QAccessible::Value)
        return day();
    return QAccessibleWidget::text(t);
}

void CalendarGridAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
}

QString CalendarGridAccessible::text(int startOffset, int endOffset) const
{
    return textSlice(day(), startOffset, endOffset);
}

int CalendarGridAccessible::characterCount() const
{
    return int(day().size());
}

QString CalendarGridAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    // One run of plain text.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
