#include "printing/layouts/headfields.h"
#include "printing/layouts/layouttext.h"

namespace {

QString written(const QVariant& value, HeadFields::Text text, const NumberFormats& formats)
{
    switch (text) {
    case HeadFields::Text::BlankToSpace:
        return LayoutText::blankToSpace(value);
    case HeadFields::Text::Trimmed:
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

}

std::vector<HeadFields::Row> HeadFields::build(std::span<const Field> fields, unsigned kind, bool page,
                                               const Rows& rows, const LayoutSettings& settings,
                                               const NumberFormats& formats)
{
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
        const Form& form = page ? field.page : field.print;
        Row row{field.id, std::nullopt, {}};
        if ((form.captionKinds & kind) && holds(form.captionWhen))
            row.caption = form.key < 0 ? QString::fromLatin1(form.fixed) : settings.caption(form.key);
        if (holds(form.valueWhen)) {
            const QSqlRecord& from = field.source == Source::Partner ? rows.partner : rows.header;
            const bool empty = form.valueWhen == When::EmptyWithoutRow && from.isEmpty();
            for (const char* column : field.columns)
                if (column)
                    row.lines << (empty ? QString() : written(from.value(QLatin1String(column)), form.text, formats));
        }
        out.push_back(std::move(row));
    }
    return out;
}

const HeadFields::Row* HeadFields::find(const std::vector<Row>& rows, int id)
{
    for (const Row& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}
