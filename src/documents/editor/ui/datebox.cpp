#include "documents/editor/ui/datebox.h"
#include "app/dialogs/ui/calendar.h"

std::optional<QDate> DateBox::choose(const QString& boxText, const QPoint& place, QWidget* parent)
{
    Calendar picker(parent);
    const QDate shown = QDate::fromString(boxText.trimmed(), QStringLiteral("MM/dd/yy"));
    if (shown.isValid())
        picker.setTekDate(shown.year() < 1950 ? shown.addYears(100) : shown);
    else
        picker.setTekDate(boxText);
    if (!place.isNull())
        picker.move(place);
    picker.showModal();
    if (!picker.flag())
        return std::nullopt;
    return picker.TekDate();
}
