#include "documents/editor/ui/datebox.h"
#include "app/dialogs/ui/calendar.h"

std::optional<QDate> DateBox::choose(const QString& boxText, const QPoint& place, QWidget* parent)
{
    Calendar picker(parent);
    // The picker reads the box's month-first day as every date box reads it.
    picker.setTekDate(boxText);
    if (!place.isNull())
        picker.move(place);
    picker.showModal();
    if (!picker.flag())
        return std::nullopt;
    return picker.TekDate();
}
