/*
 * Lays out a statement's first-page head at fixed twip positions: the optional logo and title, the
 * party block at x 3000, the period and balance runs from x 4800, the own company's block at the
 * left, three rules, and the first invoice column heads. All texts come from the model's head and
 * company rows; only positions and fonts are decided here.
 */
#include "printing/layouts/statementhead.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/statementmodel.h"
#include "printing/layouts/statementtables.h"
#include <algorithm>

namespace {

constexpr double ruleRight = 9600;
constexpr double ruleTops[] = {1850, 3400, 3800};

// Takes the font by value, so the caller's font stays unbolded.
LayoutFont bolded(LayoutFont font)
{
    font.bold = true;
    return font;
}

// A line of captions and values from x 4800, each item 300 twips after the
// measured text before it; widths in font 2 as it is, also for bold captions.
void addRun(const LayoutContext& layout, double y, const QList<std::pair<bool, QString>>& items)
{
    const LayoutFont font = layout.settings().font(2);
    double x = 4800;
    for (const auto& [bold, text] : items) {
        layout.text(bold ? bolded(font) : font, x, y, 0, text);
        // For example, a caption measuring 1200 moves the next item to 4800 + 1200 + 300 = 6300.
        x += layout.width(font, text.trimmed()) + 300;
    }
}

using HeadId = StatementModel::HeadId;
using CompanyId = StatementModel::CompanyId;

QString captionOf(const StatementModel& model, HeadId id)
{
    return HeadFields::captionOf(model.headRow(id));
}

QString lineOf(const StatementModel& model, HeadId id, int i = 0)
{
    return HeadFields::lineOf(model.headRow(id), i);
}

// The party's number and name after its caption, its address lines and its phone.
void addParty(const LayoutContext& layout, const StatementModel& model, const LayoutFont& font)
{
    layout.text(bolded(font), 3000, 1900, 0,
                captionOf(model, HeadId::Party) + QStringLiteral(" :  ") + lineOf(model, HeadId::Party, 0)
                    + QStringLiteral("   ") + lineOf(model, HeadId::Party, 1));
    // Four address positions 250 apart, from 2150 to 2900, are each given text whatever the row
    // holds.
    for (int i = 0; i < 4; ++i)
        layout.text(font, 3000, 2150 + 250 * i, 0, lineOf(model, HeadId::Address, i));
    layout.text(font, 3000, 3150, 0, captionOf(model, HeadId::Phone) + lineOf(model, HeadId::Phone));
}

struct Point {
    double x, y;
};

// Where a line of the own company's block prints; a caption goes before its
// value's first line, in one text.
struct CompanyPlace {
    CompanyId id;
    Point lines[4];
    bool bold;
};

constexpr CompanyPlace companyPlaces[] = {
    {CompanyId::Name, {{50, 350}}, true},
    {CompanyId::Address, {{15, 600}, {15, 850}, {15, 1100}, {15, 1350}}, false},
    {CompanyId::Phone, {{50, 1600}}, false},
};
static_assert(HeadFields::placedInOrder(companyPlaces, std::size_t(CompanyId::Phone) + 1));

void addCompany(const LayoutContext& layout, const StatementModel& model, const LayoutFont& font)
{
    for (const StatementModel::HeadRow& row : model.companyRows()) {
        // Indexes by the row's id, which the static_assert above ties to the order of
        // companyPlaces.
        const CompanyPlace& place = companyPlaces[std::size_t(row.id)];
        // A row with a caption but no lines still prints once, as its caption alone; lines past
        // the fourth are not printed. For example, an Address with two lines prints at y 600 and
        // 850.
        const qsizetype count = std::max<qsizetype>(row.lines.size(), row.caption ? 1 : 0);
        for (qsizetype i = 0; i < count && i < 4; ++i)
            layout.text(place.bold ? bolded(font) : font, place.lines[i].x, place.lines[i].y, 0,
                        (i == 0 ? HeadFields::captionOf(&row) : QString()) + row.lines.value(i));
    }
}

}

void StatementHead::addStatementHeader(const LayoutContext& layout, const StatementModel& model)
{
    const LayoutSettings& settings = layout.settings();
    if (layout.check(7) == 0)
        layout.logo(3175, 15, 1440, 1440);
    layout.text(settings.font(1), 5000, 405, 0, settings.caption(6));

    const LayoutFont font = settings.font(2);
    addParty(layout, model, font);
    // Each pair is a bold caption followed by its plain value; From and To share one run at y 800.
    const auto pair = [&](HeadId id) {
        return QList<std::pair<bool, QString>>{{true, captionOf(model, id)}, {false, lineOf(model, id)}};
    };
    addRun(layout, 800, pair(HeadId::From) + pair(HeadId::To));
    addRun(layout, 1100, pair(HeadId::Beginning));
    addRun(layout, 1400, pair(HeadId::Current));
    addCompany(layout, model, font);

    for (const double y : ruleTops)
        layout.line(0, y, ruleRight, y, 2);
    StatementTables::addFirstInvoiceHeads(layout, model);
    // Leaves CursorY on the lowest rule, 3800, where the statement's rows begin.
    layout.state().CursorY = 3800;
}
