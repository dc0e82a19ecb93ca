/*
 * Places the first page of a payment from three position tables: headerItems for the title and
 * number, places for the model's head fields and companyPlaces for the own company.
 * addPaymentHeader reads the head through the model and draws the logo only while Check7 reads 0.
 * It then prints the captions and values, records DocNumber and adds the two full-width rules.
 * Last, it draws the head band from 3690 to 4090 and hands the cursor and the read rows to
 * PaymentLines. DocNumber has to be set before the rows, because an overflowing row writes a
 * continuation header that prints it.
 */
#include "printing/layouts/paymenthead.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/paymentdatasource.h"
#include "printing/layouts/paymentlines.h"
#include "printing/layouts/paymentmodel.h"

namespace {

using Form = LayoutText::Form;

// The source of an item's text: either a settings caption by key, or a header column by name with
// a form.
enum class From { Caption, Header };
// Group keeps the font group's weight, while Bold and Plain force it on or off through boldOf().
enum class Weight { Group, Bold, Plain };

struct Item {
    int group;
    double x, y;
    int align;
    Weight weight;
    From from;
    int key;           // Label index (From::Caption)
    const char* name;  // the column (From::Header)
    Form form;
};

constexpr int L = 0;
constexpr int R = 1;

// The title and number.
constexpr Item headerItems[] = {
    {1, 8000, 405, R, Weight::Group, From::Caption, 6, nullptr, Form::Text},
    {1, 9510, 405, R, Weight::Group, From::Header, -1, "PaymentNomer", Form::Text},
};

using HeadId = PaymentModel::HeadId;
using CompanyId = PaymentModel::CompanyId;

struct Point {
    double x, y;
};

// Where a field prints: its caption in bold, and its value's lines.
template <class Id>
struct PlaceOf {
    Id id;
    Point caption;
    int captionAlign;
    // A field has at most four value lines; lines past the fourth are not printed, and unused
    // points stay at {0, 0}.
    Point lines[4];
    int align;
    Weight weight;
};
using Place = PlaceOf<HeadId>;

// placeRows() looks up a row's place as places[row.id], so the entries must follow the id order.
// Application has no value points, so only its caption has a set position.
constexpr Place places[] = {
    {HeadId::Date, {8000, 885}, R, {{9510, 885}}, R, Weight::Group},
    {HeadId::DatePaid, {8000, 1275}, R, {{9510, 1275}}, R, Weight::Group},
    {HeadId::Partner, {30, 1725}, L, {{1215, 1725}}, L, Weight::Bold},
    {HeadId::BillTo, {30, 1980}, L, {{795, 1980}, {795, 2220}, {795, 2460}, {795, 2700}}, L, Weight::Plain},
    {HeadId::Phone, {30, 2925}, L, {{795, 2925}}, L, Weight::Plain},
    {HeadId::Account, {7125, 1995}, R, {{8500, 1995}}, R, Weight::Plain},
    {HeadId::PaymentKind, {7125, 2265}, R, {{7170, 2265}}, L, Weight::Group},
    {HeadId::PaidAmount, {7125, 2535}, R, {{8500, 2535}}, R, Weight::Group},
    {HeadId::Reference, {30, 3195}, L, {{2000, 3195}}, L, Weight::Group},
    {HeadId::Application, {30, 3435}, L, {}, L, Weight::Group},
};

// Every field of the model has its place, in the order of its ids.
static_assert(HeadFields::placedInOrder(places, std::size_t(HeadId::Application) + 1));

// The own company at the top left; its phone's caption has its own place.
constexpr PlaceOf<CompanyId> companyPlaces[] = {
    {CompanyId::Name, {}, L, {{0, 60}}, L, Weight::Bold},
    {CompanyId::Address, {}, L, {{15, 300}, {15, 540}, {15, 780}, {15, 1020}}, L, Weight::Group},
    {CompanyId::Phone, {30, 1260}, L, {{1000, 1260}}, L, Weight::Group},
};
// Because the check runs at compile time, a CompanyId without a place in the table stops the
// build.
static_assert(HeadFields::placedInOrder(companyPlaces, std::size_t(CompanyId::Phone) + 1));

std::optional<bool> boldOf(Weight weight)
{
    // Example: Bold gives true, Plain gives false and Group gives nullopt, which
    // LayoutContext::font reads as keeping the group's own weight.
    return weight == Weight::Group ? std::nullopt : std::optional<bool>(weight == Weight::Bold);
}

// The captions and the value lines of the rows given, each at its place.
enum Parts { Captions = 1, Values = 2 };
template <class Id, std::size_t N>
void placeRows(const LayoutContext& layout, const std::vector<PaymentModel::HeadRow>& rows,
               const PlaceOf<Id> (&at)[N], int parts)
{
    for (const PaymentModel::HeadRow& row : rows) {
        // row.id indexes the table directly, so every id the model gives must be below N.
        const PlaceOf<Id>& place = at[std::size_t(row.id)];
        // A row without a caption prints only its values. Captions always use group 2 in bold.
        if (row.caption && (parts & Captions))
            layout.text(layout.font(2, true), place.caption.x, place.caption.y, place.captionAlign, *row.caption);
        for (qsizetype i = 0; (parts & Values) && i < row.lines.size() && i < 4; ++i)
            layout.text(layout.font(2, boldOf(place.weight)), place.lines[i].x, place.lines[i].y, place.align,
                        row.lines[i]);
    }
}

// Full-width rules under the own company and under the partner block.
constexpr double ruleTops[] = {1650, 3180};

QString textOf(const LayoutContext& layout, const Item& item, const QSqlRecord& header)
{
    if (item.from == From::Caption)
        return layout.settings().caption(item.key);
    return LayoutText::formatted(header.value(item.name), item.form, layout.formats());
}

template <std::size_t N>
void place(const LayoutContext& layout, const Item (&items)[N], const QSqlRecord& header)
{
    for (const Item& item : items)
        layout.text(layout.font(item.group, boldOf(item.weight)), item.x, item.y, item.align, textOf(layout, item, header));
}

}

bool PaymentHead::addPaymentHeader(const LayoutContext& layout, PaymentModel& model, PaymentDataSource& source)
{
    PreviewPageState& state = layout.state();
    // A failed head read returns before anything is placed, so the key adds no items.
    if (!model.readHead(state.HeaderRs, source))
        return false;
    const QSqlRecord& header = model.header();

    // A missing Check7 key also reads as 0, so the logo prints by default.
    if (layout.check(7) == 0)
        layout.logo(3675, 15, 1440, 1440);
    place(layout, headerItems, header);
    // The company rows are placed in two passes: captions here, and values after the rules.
    placeRows(layout, model.companyRows(), companyPlaces, Captions);
    placeRows(layout, model.headRows(), places, Captions | Values);
    // This is set before the rows, because a row page break calls pageHeader, which prints
    // DocNumber.
    state.DocNumber = model.number();
    for (const double y : ruleTops)
        layout.line(0, y, 9600, y, 2);
    placeRows(layout, model.companyRows(), companyPlaces, Values);

    // The band's captions sit at 3740, and the application rows start at its lower edge, 4090.
    PaymentLines::addHeadBand(layout, model, 3690, 4090, 3740);
    state.CursorY = 4090;
    // A failed row read returns false after the head and band are already in the list.
    if (!model.readLines(source))
        return false;
    PaymentLines::addPaymentLines(layout, model);
    return true;
}
