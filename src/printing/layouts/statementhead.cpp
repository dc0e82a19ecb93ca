#include "printing/layouts/statementhead.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/statementmodel.h"
#include "printing/layouts/statementtables.h"

namespace {

constexpr double ruleRight = 9600;
constexpr double ruleTops[] = {1850, 3400, 3800};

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
        x += layout.width(font, text.trimmed()) + 300;
    }
}

using HeadId = StatementModel::HeadId;

QString captionOf(const StatementModel& model, HeadId id)
{
    return model.headRow(id)->caption.value_or(QString());
}

QString lineOf(const StatementModel& model, HeadId id, int i = 0)
{
    const QStringList& lines = model.headRow(id)->lines;
    return i < lines.size() ? lines[i] : QString();
}

// The party's number and name after its caption, its address lines and its phone.
void addParty(const LayoutContext& layout, const StatementModel& model, const LayoutFont& font)
{
    layout.text(bolded(font), 3000, 1900, 0,
                captionOf(model, HeadId::Party) + QStringLiteral(" :  ") + lineOf(model, HeadId::Party, 0)
                    + QStringLiteral("   ") + lineOf(model, HeadId::Party, 1));
    for (int i = 0; i < 4; ++i)
        layout.text(font, 3000, 2150 + 250 * i, 0, lineOf(model, HeadId::Address, i));
    layout.text(font, 3000, 3150, 0, captionOf(model, HeadId::Phone) + lineOf(model, HeadId::Phone));
}

void addCompany(const LayoutContext& layout, const QSqlRecord& company, const LayoutFont& font)
{
    if (company.isEmpty())
        return;
    layout.text(bolded(font), 50, 350, 0, LayoutText::asText(company.value(QStringLiteral("CompanyName"))));
    for (int i = 0; i < 4; ++i)
        layout.text(font, 15, 600 + 250 * i, 0,
                    LayoutText::asText(company.value(QStringLiteral("BillingAddress%1").arg(i + 1))));
    layout.text(font, 50, 1600, 0,
                QStringLiteral("Phone: ") + LayoutText::asText(company.value(QStringLiteral("Phone1"))));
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
    const auto pair = [&](HeadId id) {
        return QList<std::pair<bool, QString>>{{true, captionOf(model, id)}, {false, lineOf(model, id)}};
    };
    addRun(layout, 800, pair(HeadId::From) + pair(HeadId::To));
    addRun(layout, 1100, pair(HeadId::Beginning));
    addRun(layout, 1400, pair(HeadId::Current));
    addCompany(layout, model.company(), font);

    for (const double y : ruleTops)
        layout.line(0, y, ruleRight, y, 2);
    StatementTables::addFirstInvoiceHeads(layout, model);
    layout.state().CursorY = 3800;
}
