#include "printing/layouts/documenthead.h"
#include "printing/layouts/documentitems.h"
#include "printing/layouts/documentmodel.h"
#include "printing/layouts/layoutcontext.h"

namespace {

using HeadId = DocumentModel::HeadId;
using CompanyId = DocumentModel::CompanyId;

struct Point {
    double x, y;
};

// Where a field prints: its caption, and its value's lines from the
// first; the value aligned as the caption.
template <class Id>
struct PlaceOf {
    Id id;
    Point caption;
    int align;
    Point lines[4];
    bool boldValue;
};
using Place = PlaceOf<HeadId>;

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
static_assert(HeadFields::placedInOrder(places, std::size_t(HeadId::Salesperson) + 1));

// The own company at the top left; its phone's caption has its own place.
constexpr PlaceOf<CompanyId> companyPlaces[] = {
    {CompanyId::Name, {}, 0, {{0, 90}}, true},
    {CompanyId::Address, {}, 0, {{15, 375}, {15, 660}, {15, 945}, {15, 1245}}, false},
    {CompanyId::Phone, {45, 1485}, 0, {{945, 1515}}, false},
};
static_assert(HeadFields::placedInOrder(companyPlaces, std::size_t(CompanyId::Phone) + 1));

// Full-width rules: under the company, under the partner blocks, around the column heads.
constexpr double ruleTops[] = {1800, 3135, 3800, 4200};

LayoutFont bolded(LayoutFont font)
{
    font.bold = true;
    return font;
}

// The captions of the rows given, bold whatever the font says, each at its place.
template <class Id, std::size_t N>
void addCaptions(const LayoutContext& layout, const std::vector<DocumentModel::HeadRow>& rows,
                 const PlaceOf<Id> (&at)[N])
{
    const LayoutFont captionFont = bolded(layout.settings().font(2));
    for (const DocumentModel::HeadRow& row : rows)
        if (row.caption) {
            const PlaceOf<Id>& place = at[std::size_t(row.id)];
            layout.text(captionFont, place.caption.x, place.caption.y, place.align, *row.caption);
        }
}

// The value lines of the rows given, each from its place.
template <class Id, std::size_t N>
void addValues(const LayoutContext& layout, const std::vector<DocumentModel::HeadRow>& rows,
               const PlaceOf<Id> (&at)[N])
{
    const LayoutFont font = layout.settings().font(2);
    for (const DocumentModel::HeadRow& row : rows) {
        const PlaceOf<Id>& place = at[std::size_t(row.id)];
        for (qsizetype i = 0; i < row.lines.size() && i < 4; ++i)
            layout.text(place.boldValue ? bolded(font) : font, place.lines[i].x, place.lines[i].y, place.align,
                        row.lines[i]);
    }
}

}

void DocumentHead::addDocumentHeadLabels(const LayoutContext& layout, const DocumentModel& model)
{
    if (layout.check(7) == 0)
        layout.logo(3675, 15, 1440, 1440);
    layout.text(layout.settings().font(1), 8000, 405, 1, layout.title());

    addCaptions(layout, model.companyRows(), companyPlaces);
    addCaptions(layout, model.headRows(), places);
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

    addValues(layout, model.headRows(), places);
    addValues(layout, model.companyRows(), companyPlaces);
    DocumentItems::addItemLines(layout, model);
}
