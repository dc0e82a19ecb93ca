#include "printing/layouts/documenthead.h"
#include "printing/layouts/documentitems.h"
#include "printing/layouts/documentmodel.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layouttext.h"
#include <iterator>

namespace {

using HeadId = DocumentModel::HeadId;

struct Point {
    double x, y;
};

// Where a head field prints: its caption, and its value's lines from the
// first; the value aligned as the caption.
struct Place {
    HeadId id;
    Point caption;
    int align;
    Point lines[4];
    bool boldValue;
};

constexpr Place places[] = {
    {HeadId::Date, {8000, 885}, 1, {{9500, 885}}, false},
    {HeadId::SecondDate, {8000, 1185}, 1, {{9500, 1185}}, false},
    {HeadId::ThirdDate, {8000, 1485}, 1, {{9500, 1485}}, false},
    {HeadId::BillTo, {45, 2115}, 0, {{810, 2130}, {810, 2370}, {810, 2610}, {810, 2850}}, false},
    {HeadId::Partner, {45, 1845}, 0, {{1445, 1845}}, true},
    {HeadId::ShipTo, {4335, 2115}, 0, {{5505, 2130}, {5235, 2370}, {5235, 2610}, {5235, 2850}}, false},
    {HeadId::VendorInvoice, {4335, 2115}, 0, {{6105, 2130}}, false},
    {HeadId::Terms, {45, 3180}, 0, {{1710, 3180}}, false},
    {HeadId::Account, {5490, 3180}, 0, {{7605, 3180}}, false},
    {HeadId::Reference, {45, 3465}, 0, {{1140, 3465}}, false},
    {HeadId::Salesperson, {5445, 3465}, 0, {{7120, 3465}}, false},
};

// Every field of the model has its place, in the order of its ids.
constexpr bool everyFieldPlaced()
{
    for (std::size_t i = 0; i < std::size(places); ++i)
        if (places[i].id != HeadId(i))
            return false;
    return std::size(places) == std::size_t(HeadId::Salesperson) + 1;
}
static_assert(everyFieldPlaced());

const Place& placeOf(HeadId id)
{
    return places[std::size_t(id)];
}

// Full-width rules: under the company, under the partner blocks, around the column heads.
constexpr double ruleTops[] = {1800, 3135, 3800, 4200};

LayoutFont bolded(LayoutFont font)
{
    font.bold = true;
    return font;
}

void addCompany(const LayoutContext& layout, const QSqlRecord& company, const LayoutFont& font)
{
    if (company.isEmpty())
        return;
    layout.text(bolded(font), 0, 90, 0, LayoutText::asText(company.value("CompanyName")));
    const double tops[] = {375, 660, 945, 1245};
    for (int i = 0; i < 4; ++i)
        layout.text(font, 15, tops[i], 0,
                    LayoutText::asText(company.value(QStringLiteral("BillingAddress%1").arg(i + 1))));
    layout.text(font, 945, 1515, 0, LayoutText::asText(company.value("Phone1")));
}

}

void DocumentHead::addDocumentHeadLabels(const LayoutContext& layout, const DocumentModel& model)
{
    if (layout.check(7) == 0)
        layout.logo(3675, 15, 1440, 1440);
    layout.text(layout.settings().font(1), 8000, 405, 1, layout.title());

    const LayoutFont captionFont = bolded(layout.settings().font(2));
    // Captions bold whatever the font says; the own company's phone has its own.
    layout.text(captionFont, 45, 1485, 0, QStringLiteral("Phone:"));
    for (const DocumentModel::HeadRow& row : model.headRows())
        if (row.caption) {
            const Place& place = placeOf(row.id);
            layout.text(captionFont, place.caption.x, place.caption.y, place.align, *row.caption);
        }
    DocumentItems::addHeads(layout, model, 3900, false);
    for (const double y : ruleTops)
        layout.line(0, y, 9750, y, 2);
    DocumentItems::addDividers(layout, model, 3800, 4200, 2);
    layout.state().CursorY = 4200;
}

void DocumentHead::addDocumentHeadFields(const LayoutContext& layout, const DocumentModel& model)
{
    PreviewPageState& state = layout.state();
    layout.text(layout.settings().font(1), 9500, 405, 1, model.number());
    state.DocNumber = model.number();

    const LayoutFont font = layout.settings().font(2);
    for (const DocumentModel::HeadRow& row : model.headRows()) {
        const Place& place = placeOf(row.id);
        for (qsizetype i = 0; i < row.lines.size() && i < 4; ++i)
            layout.text(place.boldValue ? bolded(font) : font, place.lines[i].x, place.lines[i].y, place.align,
                        row.lines[i]);
    }
    addCompany(layout, model.company(), font);
    DocumentItems::addItemLines(layout, model);
}
