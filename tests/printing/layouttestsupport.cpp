/*
 * Builds database rows from name/value pairs, finds display-list texts and lines by their offsets
 * from the 700-twip margins, and removes the fixed "Payment" and "PaymentVen" producers when a
 * scope ends. Look-ups compare exactly, so a test must give the offsets the layout produced.
 */
#include "layouttestsupport.h"
#include "printing/layouts/paymentlayout.h"
#include "printing/pageproducers.h"
#include <QSqlField>

QSqlRecord record(const Values& values)
{
    QSqlRecord r;
    for (const auto& [name, value] : values) {
        // The field takes its type from the value's meta type before the value is set; a repeated
        // name appends a second field, but setValue by name writes the first one.
        r.append(QSqlField(name, value.metaType()));
        r.setValue(name, value);
    }
    return r;
}

namespace layoutItems {

const TextItem* text(const DisplayList& list, const QString& t, int page)
{
    // Page 0 matches any page; the first match in the list's order wins, and nullptr means no text
    // has exactly this string.
    for (const TextItem& item : list.texts())
        if (item.Text == t && (page == 0 || item.Page == page))
            return &item;
    return nullptr;
}

const TextItem* textAt(const DisplayList& list, double x, double y, int page)
{
    // Offsets are relative to the 700-twip margin, so x 0, y 240 finds an item at Left 700, Top
    // 940; the comparison is exact, with no tolerance.
    for (const TextItem& item : list.texts())
        if (item.Left == 700 + x && item.Top == 700 + y && (page == 0 || item.Page == page))
            return &item;
    return nullptr;
}

bool hasLine(const DisplayList& list, double x1, double y1, double x2, double y2, int page)
{
    for (const LineItem& l : list.lines())
        if (l.X1 == 700 + x1 && l.Y1 == 700 + y1 && l.X2 == 700 + x2 && l.Y2 == 700 + y2 && l.Page == page)
            return true;
    return false;
}

}

PaymentLayoutScope::PaymentLayoutScope()
{
    PaymentLayout::install();
}

PaymentLayoutScope::~PaymentLayoutScope()
{
    // Both names are removed from the fixed mode so later tests see neither producer.
    PageProducers::uninstall(PreviewMode::Fixed, QStringLiteral("Payment"));
    PageProducers::uninstall(PreviewMode::Fixed, QStringLiteral("PaymentVen"));
}
