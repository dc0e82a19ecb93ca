#include "printing/layouts/statementmodel.h"
#include "app/db/database.h"
#include "printing/layouts/layouttext.h"

namespace {

// One list's source columns, the first caption of its heads (the five others
// follow) and the switches that hide its columns (-1: never hidden).
struct ListSpec {
    int firstCaption;
    const char* number;
    const char* notes;
    const char* paid;
    const char* last; // the last column's column; null: Total less paid
    int hiddenBy[StatementModel::ColumnCount];
};

constexpr ListSpec specs[2] = {
    {30, "InvNomer", "Notes", "Paid", nullptr, {-1, 0, 4, -1, 1, 2}},
    {20, "PaymentNomer", "Comments", "PaidAmount", "Deposit", {-1, 3, 8, -1, 9, 10}},
};

double amountOf(const QVariant& value)
{
    return value.isNull() ? 0 : value.toDouble();
}

QString money(double v, const NumberFormats& formats)
{
    return LayoutText::amount(Database::round4(v), formats);
}

}

StatementModel::StatementModel(const LayoutSettings& settings, NumberFormats formats)
    : m_settings(settings)
    , m_formats(std::move(formats))
{
    for (int l = 0; l < 2; ++l)
        for (int c = 0; c < ColumnCount; ++c)
            m_lists[l].heads[c] = ColumnHead::read(m_settings, specs[l].firstCaption + c, specs[l].hiddenBy[c]);
}

bool StatementModel::readHead(StatementDataSource& source, const StatementPeriod& p)
{
    const QString& kind = m_settings.kind();
    // Before the day after the last, so a date stored with a time of day still counts.
    const QDate end = p.to.addDays(1);
    const auto d0 = source.documentsBefore(kind, p.party, p.from);
    const auto p0 = source.paymentsBefore(kind, p.party, p.from);
    const auto d1 = source.documentsBefore(kind, p.party, end);
    const auto p1 = source.paymentsBefore(kind, p.party, end);
    if (!d0 || !p0 || !d1 || !p1)
        return false;
    m_beginning = Database::round4(*d0 - *p0);
    m_current = Database::round4(*d1 - *p1);
    m_companyRows = HeadFields::company(HeadFields::CompanyOf::Statement, m_settings.reader() == LayoutReader::Html,
                                        source.company(), m_settings, m_formats);
    m_period = p;
    return true;
}

void StatementModel::setParty(const QSqlRecord& party)
{
    const bool page = m_settings.reader() == LayoutReader::Html;
    const auto row = [&](HeadId id, std::optional<QString> caption, QStringList lines) {
        m_headRows.push_back({int(id), std::move(caption), std::move(lines)});
    };
    // The page writes nothing of a missing party, and its address and phone trimmed.
    const auto text = [&](const char* column) {
        return page && party.isEmpty() ? QString() : LayoutText::blankToSpace(party.value(QLatin1String(column)));
    };
    const auto line = [&](const char* column) { return page ? text(column).trimmed() : text(column); };
    const auto day = [&](const QDate& date) { return page ? LayoutText::asDay(date) : LayoutText::asDate(date); };
    m_headRows.clear();
    row(HeadId::From, m_settings.caption(0), {day(m_period.from)});
    row(HeadId::To, m_settings.caption(1), {day(m_period.to)});
    row(HeadId::Beginning, m_settings.caption(2), {money(m_beginning, m_formats)});
    row(HeadId::Current, m_settings.caption(3), {money(m_current, m_formats)});
    row(HeadId::Party, m_settings.caption(4),
        {page ? text("CustomNomer") : text("CustomNomer").trimmed(),
         page ? text("CompanyName") : LayoutText::asText(party.value(QStringLiteral("CompanyName")))});
    QStringList address;
    for (const char* column : {"BillingAddress1", "BillingAddress2", "BillingAddress3", "BillingAddress4"})
        address << (page ? line(column) : QLatin1Char(' ') + line(column));
    row(HeadId::Address, std::nullopt, address);
    row(HeadId::Phone, page ? std::nullopt : std::optional<QString>(QStringLiteral("Phone: ")), {line("Phone1")});
}

void StatementModel::setRows(ListId id, const std::vector<QSqlRecord>& rows)
{
    const ListSpec& spec = specs[id];
    List& list = m_lists[id];
    const auto shown = [&](Column c) { return list.heads[c].shown; };
    // Every row of a list comes from one statement: the first names the positions.
    int date = -1, number = -1, notes = -1, total = -1, paid = -1, last = -1;
    if (!rows.empty()) {
        const QSqlRecord& first = rows.front();
        date = first.indexOf(QLatin1String("Date"));
        number = first.indexOf(QLatin1String(spec.number));
        notes = first.indexOf(QLatin1String(spec.notes));
        total = first.indexOf(QLatin1String("Total"));
        paid = first.indexOf(QLatin1String(spec.paid));
        last = spec.last ? first.indexOf(QLatin1String(spec.last)) : -1;
    }
    list.rows.clear();
    list.rows.reserve(rows.size());
    double sums[ColumnCount] = {};
    for (const QSqlRecord& record : rows) {
        // A Null amount counts 0, as a Null paid sum does.
        const double t = amountOf(record.value(total));
        const double p = amountOf(record.value(paid));
        const double l = spec.last ? amountOf(record.value(last)) : t - p;
        Row row;
        row.cells[Date] = LayoutText::asDay(record.value(date));
        if (shown(Number))
            row.cells[Number] = LayoutText::blankToSpace(record.value(number));
        if (shown(Notes))
            row.cells[Notes] = LayoutText::blankToSpace(record.value(notes));
        row.cells[Total] = money(t, m_formats);
        if (shown(Paid))
            row.cells[Paid] = money(p, m_formats);
        if (shown(Last))
            row.cells[Last] = money(l, m_formats);
        list.rows.push_back(std::move(row));
        sums[Total] += t;
        sums[Paid] += p;
        sums[Last] += l;
    }
    // Under Deposit stands the sum of the deposits: a payment's Total is what
    // it applies and PaidAmount adds the deposit, so the total less the paid
    // sum would be the deposits negated.
    for (const Column c : {Total, Paid, Last})
        list.sums[c] = shown(c) ? money(sums[c], m_formats) : QString();
}
