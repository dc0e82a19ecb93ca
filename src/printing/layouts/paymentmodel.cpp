/*
 * Builds a payment's printable model. The constructor reads each application column's head and
 * switch once from the settings. readHead keeps the header, the partner, the own company and the
 * head's field rows, and works out the foot lines. readLines formats the application rows of the
 * payment's number. readLines depends on m_number, which readHead sets through readHeader, so
 * readHead must run first; until then the number is empty and readLines gives no rows. The three
 * tables below are where every column, head field and foot line gets its caption, source column
 * and text form.
 */
#include "printing/layouts/paymentmodel.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/paymentdatasource.h"

namespace {

using Form = LayoutText::Form;

struct ColumnSpec {
    int key;      // Label index of the head
    int hiddenBy; // Check index that empties head and cells, or -1
    const char* column;
    Form form;
};

// Indexed by PaymentModel::Column, so the order must match that enum. Switch 0 governs both
// Document and Number. The PaidAmount entry fills the Applied column and is the only one without a
// switch.
constexpr ColumnSpec columns[PaymentModel::ColumnCount] = {
    {30, 0, "Payment", Form::BlankToSpace}, {31, 0, "InvNomer", Form::BlankToSpace},
    {32, 4, "Date", Form::Date},            {33, 1, "BalanceDue", Form::Amount},
    {34, -1, "PaidAmount", Form::Amount},   {35, 2, "Notes", Form::BlankToSpace},
};

// One foot line: `key` is its caption's label index and `column` is the header field its amount
// comes from.
struct TotalSpec {
    int row;
    int key;
    const char* column;
    int hiddenBy; // Check index that hides the line whenever it is not 0, or -1
};

// The foot, top to bottom. A line added here shows in print and on the page.
constexpr TotalSpec footLines[] = {{0, 17, "Total", -1}, {1, 19, "Deposit", 3}};

using HeadId = PaymentModel::HeadId;
using Source = HeadFields::Source;
using When = HeadFields::When;
using Text = HeadFields::Text;
// Turns a HeadId into the int that the head field table stores, and can be used inside the
// constexpr table.
constexpr int id(HeadId i)
{
    return int(i);
}
// Both kinds have every field.
constexpr unsigned All = 1;

// The head, top to bottom. A field added here shows in print and on the page.
constexpr HeadFields::Field headFields[] = {
    {id(HeadId::Date), All, Source::Header, {"Date"},
     {All, 3, nullptr, When::Always, When::Always, Text::Date},
     {All, 3, nullptr, When::Company, When::Company, Text::Date}},
    {id(HeadId::DatePaid), All, Source::Header, {"DatePaid"},
     {All, 2, nullptr, When::Always, When::Always, Text::Date},
     {All, 2, nullptr, When::Company, When::Company, Text::Date}},
    {id(HeadId::Partner), All, Source::Partner, {"CompanyName"},
     {All, 0, nullptr, When::Always, When::Always, Text::BlankToSpace},
     {All, 0, nullptr, When::Partner, When::Partner, Text::BlankToSpace}},
    {id(HeadId::BillTo), All, Source::Partner, {"BillingAddress1", "BillingAddress2", "BillingAddress3", "BillingAddress4"},
     {All, -1, "Bill to:", When::Always, When::Always, Text::BlankToSpace},
     {All, -1, "Bill to: ", When::Partner, When::Partner, Text::Trimmed}},
    {id(HeadId::Phone), All, Source::Partner, {"Phone1"},
     {All, -1, "Phone:", When::Always, When::Always, Text::BlankToSpace},
     {All, -1, "Phone:  ", When::Partner, When::Partner, Text::Trimmed}},
    {id(HeadId::Account), All, Source::Partner, {"Nomer"},
     {All, -1, "Account Number:", When::Always, When::Always, Text::BlankToSpace},
     {All, 5, nullptr, When::Partner, When::Partner, Text::BlankToSpace}},
    {id(HeadId::PaymentKind), All, Source::Header, {"PaymentKind"},
     {All, 4, nullptr, When::Always, When::Always, Text::BlankToSpace},
     {All, 4, nullptr, When::Partner, When::Partner, Text::BlankToSpace}},
    {id(HeadId::PaidAmount), All, Source::Header, {"PaidAmount"},
     {All, 18, nullptr, When::Always, When::Always, Text::Amount},
     {All, 18, nullptr, When::Partner, When::Partner, Text::Amount}},
    {id(HeadId::Reference), All, Source::Header, {"CreditCard"},
     {All, 9, nullptr, When::Always, When::Always, Text::AsIs},
     {All, 9, nullptr, When::Always, When::Always, Text::Trimmed}},
    {id(HeadId::Application), All, Source::Header, {},
     {All, -1, "Payment Application:", When::Always, When::Always, Text::AsIs},
     {All, -1, "Payment Application:", When::Always, When::Always, Text::AsIs}},
};

}

PaymentModel::PaymentModel(const LayoutSettings& settings, NumberFormats formats)
    : PrintedFormModel(settings)
    , m_formats(std::move(formats))
{
    // The heads are read once per model, and readLines formats cells only under a shown head.
    for (int c = 0; c < ColumnCount; ++c)
        m_heads[c] = ColumnHead::read(m_settings, columns[c].key, columns[c].hiddenBy);
}

// Returns false only when the header names a partner whose row cannot be read; a Null Customer
// leaves the partner empty and still succeeds.
bool PaymentModel::readHead(const QSqlRecord& header, PaymentDataSource& source)
{
    readHeader(header, QStringLiteral("PaymentNomer"));
    // Cleared first, so that a header without Customer does not keep a partner from an earlier
    // readHead.
    m_partner = QSqlRecord();
    // A payment whose partner is gone still shows, with a blank partner block.
    const QVariant key = header.value("Customer");
    if (!key.isNull()) {
        const std::optional<QSqlRecord> row = source.partner(m_settings.kind(), key.toLongLong());
        if (!row)
            return false;
        m_partner = *row;
    }
    // The HTML reader gets the page's forms of the company and head fields; every other reader
    // gets the print forms.
    const bool page = m_settings.reader() == LayoutReader::Html;
    readCompany(source.company(), page, m_formats);
    // Built after readCompany because m_company is one of the records the fields draw from.
    m_headRows = HeadFields::build(headFields, All, page, {m_header, m_partner, m_company}, m_settings, m_formats);

    // Rebuilt on each call with one Total per footLines entry, so totals() holds two entries
    // whether they show or not.
    m_totals.clear();
    for (const TotalSpec& t : footLines) {
        // A switch missing from the settings reads as "0" and so shows the line. With hiddenBy -1
        // (Total), no setting is read and the line always shows. For example, Deposit with check 3
        // set to 1 gives shown false.
        const bool hidden = t.hiddenBy >= 0
            && LayoutSettings::toSwitch(m_settings.value(LayoutSettings::checkKey(t.hiddenBy), QStringLiteral("0"))) != 0;
        Total total{t.row, {}, {}, !hidden};
        if (!hidden) {
            total.caption = m_settings.caption(t.key);
            // A hidden line skips this step, so its caption and value stay empty.
            total.value = LayoutText::amountOrZero(header.value(QLatin1String(t.column)), m_formats);
        }
        m_totals.push_back(std::move(total));
    }
    return true;
}

// Gives true with no lines for a payment without a number, and false when the applications cannot
// be read; in both cases m_lines ends empty.
bool PaymentModel::readLines(PaymentDataSource& source)
{
    m_lines.clear();
    if (m_number.isEmpty())
        return true;
    const std::optional<std::vector<QSqlRecord>> rows = source.applications(m_settings.kind(), m_number);
    if (!rows)
        return false;
    m_lines.reserve(rows->size());
    for (const QSqlRecord& row : *rows) {
        Line line;
        // Cells under a column whose head is not shown are never formatted and stay empty, so
        // every Line keeps all six slots.
        for (int c = 0; c < ColumnCount; ++c)
            if (m_heads[c].shown)
                line.cells[c] = LayoutText::formatted(row.value(QLatin1String(columns[c].column)), columns[c].form, m_formats);
        m_lines.push_back(std::move(line));
    }
    return true;
}
