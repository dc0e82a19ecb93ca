#include "printing/layouts/paymenthead.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/paymentdatasource.h"
#include "printing/layouts/paymentlines.h"
#include "printing/layouts/paymentmodel.h"

namespace {

using Form = LayoutText::Form;

enum class From { Caption, Fixed, Header, Partner, Company };
enum class Weight { Group, Bold, Plain };

struct Item {
    int group;
    double x, y;
    int align;
    Weight weight;
    From from;
    int key;           // Label index (From::Caption)
    const char* name;  // the text (From::Fixed) or the column
    Form form;
};

constexpr int L = 0;
constexpr int R = 1;

// The header, top to bottom, left to right.
constexpr Item headerItems[] = {
    {1, 8000, 405, R, Weight::Group, From::Caption, 6, nullptr, Form::Text},
    {1, 9510, 405, R, Weight::Group, From::Header, -1, "PaymentNomer", Form::Text},
    {2, 8000, 885, R, Weight::Bold, From::Caption, 3, nullptr, Form::Text},
    {2, 9510, 885, R, Weight::Group, From::Header, -1, "Date", Form::Date},
    {2, 8000, 1275, R, Weight::Bold, From::Caption, 2, nullptr, Form::Text},
    {2, 9510, 1275, R, Weight::Group, From::Header, -1, "DatePaid", Form::Date},
    {2, 30, 1260, L, Weight::Bold, From::Fixed, -1, "Phone:", Form::Text},
    {2, 30, 1725, L, Weight::Bold, From::Caption, 0, nullptr, Form::Text},
    {2, 1215, 1725, L, Weight::Bold, From::Partner, -1, "CompanyName", Form::BlankToSpace},
    {2, 30, 1980, L, Weight::Bold, From::Fixed, -1, "Bill to:", Form::Text},
    {2, 795, 1980, L, Weight::Plain, From::Partner, -1, "BillingAddress1", Form::BlankToSpace},
    {2, 795, 2220, L, Weight::Plain, From::Partner, -1, "BillingAddress2", Form::BlankToSpace},
    {2, 795, 2460, L, Weight::Plain, From::Partner, -1, "BillingAddress3", Form::BlankToSpace},
    {2, 795, 2700, L, Weight::Plain, From::Partner, -1, "BillingAddress4", Form::BlankToSpace},
    {2, 30, 2925, L, Weight::Bold, From::Fixed, -1, "Phone:", Form::Text},
    {2, 795, 2925, L, Weight::Plain, From::Partner, -1, "Phone1", Form::BlankToSpace},
    {2, 7125, 1995, R, Weight::Bold, From::Fixed, -1, "Account Number:", Form::Text},
    {2, 8500, 1995, R, Weight::Plain, From::Partner, -1, "Nomer", Form::BlankToSpace},
    {2, 7125, 2265, R, Weight::Bold, From::Caption, 4, nullptr, Form::Text},
    {2, 7170, 2265, L, Weight::Group, From::Header, -1, "PaymentKind", Form::BlankToSpace},
    {2, 7125, 2535, R, Weight::Bold, From::Caption, 18, nullptr, Form::Text},
    {2, 8500, 2535, R, Weight::Group, From::Header, -1, "PaidAmount", Form::Amount},
    {2, 30, 3195, L, Weight::Bold, From::Caption, 9, nullptr, Form::Text},
    {2, 2000, 3195, L, Weight::Group, From::Header, -1, "CreditCard", Form::Text},
    {2, 30, 3435, L, Weight::Bold, From::Fixed, -1, "Payment Application:", Form::Text},
};

// The own company at the top left, when the Company table has a row.
constexpr Item companyItems[] = {
    {2, 0, 60, L, Weight::Bold, From::Company, -1, "CompanyName", Form::Text},
    {2, 15, 300, L, Weight::Group, From::Company, -1, "BillingAddress1", Form::Text},
    {2, 15, 540, L, Weight::Group, From::Company, -1, "BillingAddress2", Form::Text},
    {2, 15, 780, L, Weight::Group, From::Company, -1, "BillingAddress3", Form::Text},
    {2, 15, 1020, L, Weight::Group, From::Company, -1, "BillingAddress4", Form::Text},
    {2, 1000, 1260, L, Weight::Group, From::Company, -1, "Phone1", Form::Text},
};

// Full-width rules under the own company and under the partner block.
constexpr double ruleTops[] = {1650, 3180};

struct Rows {
    const QSqlRecord& header;
    const QSqlRecord& partner;
    const QSqlRecord& company;
};

QString textOf(const LayoutContext& layout, const Item& item, const Rows& rows)
{
    switch (item.from) {
    case From::Caption:
        return layout.settings().caption(item.key);
    case From::Fixed:
        return QString::fromLatin1(item.name);
    case From::Header:
        return LayoutText::formatted(rows.header.value(item.name), item.form, layout.formats());
    case From::Partner:
        return LayoutText::formatted(rows.partner.value(item.name), item.form, layout.formats());
    case From::Company:
        return LayoutText::formatted(rows.company.value(item.name), item.form, layout.formats());
    }
    return {};
}

template <std::size_t N>
void place(const LayoutContext& layout, const Item (&items)[N], const Rows& rows)
{
    for (const Item& item : items) {
        const std::optional<bool> bold =
            item.weight == Weight::Group ? std::nullopt : std::optional<bool>(item.weight == Weight::Bold);
        layout.text(layout.font(item.group, bold), item.x, item.y, item.align, textOf(layout, item, rows));
    }
}

}

bool PaymentHead::addPaymentHeader(const LayoutContext& layout, PaymentModel& model, PaymentDataSource& source)
{
    PreviewPageState& state = layout.state();
    if (!model.readHead(state.HeaderRs, source))
        return false;
    const QSqlRecord& header = model.header();
    const QSqlRecord& partner = model.partner();

    if (layout.check(7) == 0)
        layout.logo(3675, 15, 1440, 1440);
    const QSqlRecord none;
    place(layout, headerItems, {header, partner, none});
    state.DocNumber = model.number();
    for (const double y : ruleTops)
        layout.line(0, y, 9600, y, 2);

    const QSqlRecord& company = model.company();
    if (!company.isEmpty())
        place(layout, companyItems, {header, partner, company});

    PaymentLines::addHeadBand(layout, model, 3690, 4090, 3740);
    state.CursorY = 4090;
    if (!model.readLines(source))
        return false;
    PaymentLines::addPaymentLines(layout, model);
    return true;
}
