/*
 * Turns a table of Field entries into the Row values that the models expose. For each field it
 * picks the print or page Form and reads the value from the header, partner or company record.
 * build keeps only the fields of the kind's bit, tests the caption and the value separately
 * against their When rules, and drops a field that ends with neither. company reuses build with
 * the own company's table and empty header and partner records. find, captionOf and lineOf read
 * the result back and tolerate a missing row.
 */
#include "printing/layouts/headfields.h"
#include "printing/layouts/layouttext.h"

namespace {

QString written(const QVariant& value, HeadFields::Text text, const NumberFormats& formats)
{
    // AsIs breaks out of the switch to the plain text form.
    switch (text) {
    case HeadFields::Text::BlankToSpace:
        return LayoutText::blankToSpace(value);
    case HeadFields::Text::Trimmed:
        // A blank value becomes one blank, which trimming then empties.
        return LayoutText::blankToSpace(value).trimmed();
    case HeadFields::Text::Date:
        return LayoutText::asDate(value);
    case HeadFields::Text::Amount:
        return LayoutText::amountOrZero(value, formats);
    case HeadFields::Text::AsIs:
        break;
    }
    return LayoutText::asText(value);
}

using Field = HeadFields::Field;
using Source = HeadFields::Source;
using When = HeadFields::When;
using Text = HeadFields::Text;
// Owner bits of the company table. Name and address carry Both, so every owner shows them; each
// phone entry belongs to one owner.
constexpr unsigned Form = unsigned(HeadFields::CompanyOf::Form);
constexpr unsigned Statement = unsigned(HeadFields::CompanyOf::Statement);
constexpr unsigned Both = Form | Statement;
constexpr int id(HeadFields::CompanyId i)
{
    return int(i);
}

// The own company's block, top to bottom: print reads the texts as stored,
// the page blank as one blank and the address and phone trimmed.
constexpr Field companyFields[] = {
    {id(HeadFields::CompanyId::Name), Both, Source::Company, {"CompanyName"},
     {0, -1, nullptr, When::Company, When::Company, Text::AsIs},
     {0, -1, nullptr, When::Company, When::Company, Text::BlankToSpace}},
    {id(HeadFields::CompanyId::Address), Both, Source::Company,
     {"BillingAddress1", "BillingAddress2", "BillingAddress3", "BillingAddress4"},
     {0, -1, nullptr, When::Company, When::Company, Text::AsIs},
     {0, -1, nullptr, When::Company, When::Company, Text::Trimmed}},
    {id(HeadFields::CompanyId::Phone), Form, Source::Company, {"Phone1"},
     {Form, -1, "Phone:", When::Always, When::Company, Text::AsIs},
     {Form, -1, "Phone:  ", When::Company, When::Company, Text::Trimmed}},
    {id(HeadFields::CompanyId::Phone), Statement, Source::Company, {"Phone1"},
     {Statement, -1, "Phone: ", When::Company, When::Company, Text::AsIs},
     {Statement, -1, "Phone:  ", When::Company, When::Company, Text::Trimmed}},
};

}

std::vector<HeadFields::Row> HeadFields::build(std::span<const Field> fields, unsigned kind, bool page,
                                               const Rows& rows, const LayoutSettings& settings,
                                               const NumberFormats& formats)
{
    // Always and EmptyWithoutRow always hold. Partner and Company need a non-empty record.
    const auto holds = [&](When when) {
        switch (when) {
        case When::Partner:
            return !rows.partner.isEmpty();
        case When::Company:
            return !rows.company.isEmpty();
        case When::Always:
        case When::EmptyWithoutRow:
            break;
        }
        return true;
    };
    std::vector<Row> out;
    for (const Field& field : fields) {
        if (!(field.kinds & kind))
            continue;
        // A field's print and page forms are independent, so the same field can show differently
        // in print and on the page.
        const Form& form = page ? field.page : field.print;
        Row row{field.id, std::nullopt, {}};
        // A caption also needs the kind's bit in captionKinds. For example, BillTo's print caption
        // is given only to orders and invoices. A negative key takes the fixed text.
        if ((form.captionKinds & kind) && holds(form.captionWhen))
            row.caption = form.key < 0 ? QString::fromLatin1(form.fixed) : settings.caption(form.key);
        if (holds(form.valueWhen)) {
            const QSqlRecord& from = field.source == Source::Partner ? rows.partner
                : field.source == Source::Company                    ? rows.company
                                                                     : rows.header;
            // EmptyWithoutRow still gives one empty line per column when its row is missing. For
            // example, the page's Account field without a partner gets its caption and one empty
            // line.
            const bool empty = form.valueWhen == When::EmptyWithoutRow && from.isEmpty();
            // Unused column slots are null and give no line.
            for (const char* column : field.columns)
                if (column)
                    row.lines << (empty ? QString() : written(from.value(QLatin1String(column)), form.text, formats));
        }
        // A row with a caption but no lines is still kept, so renderers can place a caption by
        // itself.
        if (row.caption || !row.lines.isEmpty())
            out.push_back(std::move(row));
    }
    return out;
}

std::vector<HeadFields::Row> HeadFields::company(CompanyOf owner, bool page, const QSqlRecord& company,
                                                 const LayoutSettings& settings, const NumberFormats& formats)
{
    const QSqlRecord none;
    // Empty header and partner records make every Partner test fail for the company block.
    return build(companyFields, unsigned(owner), page, {none, none, company}, settings, formats);
}

QString HeadFields::captionOf(const Row* row)
{
    // An empty string stands for both a missing row and a missing caption.
    return row && row->caption ? *row->caption : QString();
}

QString HeadFields::lineOf(const Row* row, qsizetype i)
{
    // An index past the row's lines gives an empty string.
    return row ? row->lines.value(i) : QString();
}

const HeadFields::Row* HeadFields::find(const std::vector<Row>& rows, int id)
{
    // The first row with the id wins. Within one kind, the kind filter leaves one entry per id in
    // both tables.
    for (const Row& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}
