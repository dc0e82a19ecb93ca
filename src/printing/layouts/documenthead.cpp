#include "printing/layouts/documenthead.h"
#include "printing/layouts/documentitems.h"
#include "printing/layouts/documentmodel.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layouttext.h"

namespace {

// The kinds a row applies to.
enum Kinds : unsigned { O = 1, I = 2, P = 4, R = 8, OI = O | I, PR = P | R, OIP = O | I | P, All = O | I | P | R };

unsigned kindBit(const QString& kind)
{
    if (kind == QLatin1String("Order"))
        return O;
    if (kind == QLatin1String("Invoice"))
        return I;
    if (kind == QLatin1String("POrder"))
        return P;
    return kind == QLatin1String("Receiver") ? unsigned(R) : 0u;
}

struct Caption {
    unsigned kinds;
    double x, y;
    int align;
    int key; // Label index, or -1 for a fixed text
    const char* missing;
};

// Header captions (bold whatever the font says).
constexpr Caption captions[] = {
    {All, 8000, 885, 1, 3, "Date:"},
    {P, 8000, 1185, 1, 26, "Expected Date:"},
    {R, 8000, 1185, 1, 26, "Purchase Order #:"},
    {R, 8000, 1485, 1, 25, "Date Received:"},
    {All, 45, 1485, 0, -1, "Phone:"},
    {OI, 45, 2115, 0, -1, "Bill to:"},
    {PR, 45, 1845, 0, 0, "Vendor:"},
    {OIP, 4335, 2115, 0, 5, "Ship to:"},
    {R, 4335, 2115, 0, -1, "Vendor Invoice:"},
    {All, 45, 3180, 0, 4, "Payment Terms:"},
    {All, 5490, 3180, 0, -1, "Account Number:"},
    {All, 45, 3465, 0, 9, "Reference:"},
    {All, 5445, 3465, 0, 2, "Salesperson:"},
};

using Form = LayoutText::Form;

struct Value {
    unsigned kinds;
    double x, y;
    int align;
    const char* column;
    Form form;
};

// Header values, from the header row.
constexpr Value values[] = {
    {All, 9500, 885, 1, "Date", Form::Date},
    {R, 9500, 1185, 1, "POrdNomer", Form::BlankToSpace},
    {R, 9500, 1485, 1, "DateReceived", Form::Date},
    {OIP, 5505, 2130, 0, "ShipTo1", Form::Text},
    {OIP, 5235, 2370, 0, "ShipTo2", Form::Text},
    {OIP, 5235, 2610, 0, "ShipTo3", Form::Text},
    {OIP, 5235, 2850, 0, "ShipTo4", Form::Text},
    {R, 6105, 2130, 0, "VendorInv", Form::Text},
    {All, 1710, 3180, 0, "Terms", Form::Text},
    {All, 1140, 3465, 0, "Notes", Form::Text},
    {All, 7120, 3465, 0, "Salesperson", Form::Text},
};

// Full-width rules: under the company, under the partner blocks, around the column heads.
constexpr double ruleTops[] = {1800, 3135, 3800, 4200};

LayoutFont bolded(LayoutFont font)
{
    font.bold = true;
    return font;
}

void addPartner(const LayoutContext& layout, const DocumentModel& model, unsigned kind, const LayoutFont& font)
{
    const QSqlRecord& header = model.header();
    const QSqlRecord& partner = model.partner();
    if (partner.isEmpty())
        return;
    layout.text(font, 7605, 3180, 0, LayoutText::asText(partner.value("Nomer")));
    layout.text(bolded(font), 1445, 1845, 0, LayoutText::asText(partner.value("CompanyName")));
    if (kind == P)
        layout.text(font, 9500, 1185, 1, LayoutText::asDate(header.value("DateRequired")));
    for (int i = 0; i < 4; ++i)
        layout.text(font, 810, 2130 + 240 * i, 0,
                    LayoutText::asText(partner.value(QStringLiteral("BillingAddress%1").arg(i + 1))));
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
    const unsigned kind = kindBit(layout.kind());
    if (layout.check(7) == 0)
        layout.logo(3675, 15, 1440, 1440);
    layout.text(layout.settings().font(1), 8000, 405, 1, layout.title());

    const LayoutFont captionFont = bolded(layout.settings().font(2));
    for (const Caption& c : captions) {
        if (!(c.kinds & kind))
            continue;
        const QString missing = QString::fromLatin1(c.missing);
        layout.text(captionFont, c.x, c.y, c.align, c.key < 0 ? missing : layout.caption(c.key, missing));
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
    const unsigned kind = kindBit(layout.kind());
    const QSqlRecord& header = model.header();
    layout.text(layout.settings().font(1), 9500, 405, 1, model.number());
    state.DocNumber = model.number();

    const LayoutFont font = layout.settings().font(2);
    for (const Value& v : values)
        if (v.kinds & kind)
            layout.text(font, v.x, v.y, v.align, LayoutText::formatted(header.value(v.column), v.form, layout.formats()));
    addPartner(layout, model, kind, font);
    addCompany(layout, model.company(), font);
    DocumentItems::addItemLines(layout, model);
}
