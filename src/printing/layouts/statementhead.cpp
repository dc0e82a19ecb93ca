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

void addParty(const LayoutContext& layout, const LayoutFont& font)
{
    const QSqlRecord& party = layout.state().HeaderRs;
    const QString number = LayoutText::blankToSpace(party.value(QStringLiteral("CustomNomer"))).trimmed();
    layout.text(bolded(font), 3000, 1900, 0,
                layout.settings().caption(4) + QStringLiteral(" :  ") + number + QStringLiteral("   ")
                    + LayoutText::asText(party.value(QStringLiteral("CompanyName"))));
    for (int i = 0; i < 4; ++i)
        layout.text(font, 3000, 2150 + 250 * i, 0,
                    QLatin1Char(' ')
                        + LayoutText::blankToSpace(party.value(QStringLiteral("BillingAddress%1").arg(i + 1))));
    layout.text(font, 3000, 3150, 0,
                QStringLiteral("Phone: ") + LayoutText::blankToSpace(party.value(QStringLiteral("Phone1"))));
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

void StatementHead::addStatementHeader(const LayoutContext& layout, const StatementModel& model,
                                       const StatementPeriod& period)
{
    const LayoutSettings& settings = layout.settings();
    if (layout.check(7) == 0)
        layout.logo(3175, 15, 1440, 1440);
    layout.text(settings.font(1), 5000, 405, 0, settings.caption(6));

    const LayoutFont font = settings.font(2);
    addParty(layout, font);
    addRun(layout, 800,
           {{true, settings.caption(0)},
            {false, LayoutText::asDate(period.from)},
            {true, settings.caption(1)},
            {false, LayoutText::asDate(period.to)}});
    addRun(layout, 1100, {{true, settings.caption(2)}, {false, LayoutText::amount(model.beginning(), layout.formats())}});
    addRun(layout, 1400, {{true, settings.caption(3)}, {false, LayoutText::amount(model.current(), layout.formats())}});
    addCompany(layout, model.company(), font);

    for (const double y : ruleTops)
        layout.line(0, y, ruleRight, y, 2);
    StatementTables::addFirstInvoiceHeads(layout, model);
    layout.state().CursorY = 3800;
}
