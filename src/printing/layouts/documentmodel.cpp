/*
 * Turns a document's header row, its paid row and a data source into the ready texts of a
 * DocumentModel. The head rows come from the headFields table through HeadFields::build, the
 * column heads from headSpecs, the item lines from the source and the totals from totalsTable.
 * build reads the header, partner and company first and rewrites BalanceDue for non-receivers.
 * Only after that does it derive the heads, lines and totals from those records. The Forms flags
 * switch each figure between its print form and its HTML form.
 */
#include "printing/layouts/documentmodel.h"
#include "printing/layouts/documentdatasource.h"
#include "printing/layouts/layouttext.h"

namespace {

using TotalId = DocumentModel::TotalId;

// How a figure of the totals block is written.
enum class Form { Amount, TaxRate, DiscountRate, Discount };
// Where its value comes from.
enum class From { Header, Paid };
// When a figure counts as absent: never, when zero, when a tax rate is zero
// and the forms blank those.
enum class Zero { Shows, Hides, HidesTaxRate };

// One table entry for a figure; the caption key, column, row and form together decide its cell.
struct Figure {
    int key; // Label index of the caption; 0 for none
    const char* column;
    From from;
    Form form;
    int hiddenBy; // Check index that empties it, or -1
    Zero zero;
};

// Marks a totals line without a rate; buildTotals tests only its null column.
constexpr Figure none{0, nullptr, From::Header, Form::Amount, -1, Zero::Shows};

// buildTotals keeps only the entries whose `receiver` flag matches isReceiver. So Total is listed
// twice: at row 5 for the other kinds and at row 1 for receiving lists.
struct Total {
    bool receiver; // a line of the receiving list, else of the other kinds
    TotalId id;
    int row;
    Figure rate;
    Figure amount;
    bool wideCaption;
};

// The totals block, top to bottom. A line added here shows in print and on the page.
constexpr Total totalsTable[] = {
    {false, TotalId::Discount, 0, {11, "DiscountProc", From::Header, Form::DiscountRate, -1, Zero::Hides},
     {12, "Discount", From::Header, Form::Discount, -1, Zero::Hides}, false},
    {false, TotalId::SubTotal, 1, none, {13, "SubTotal", From::Header, Form::Amount, -1, Zero::Shows}, false},
    {false, TotalId::Shipping, 2, none, {14, "Shipping", From::Header, Form::Amount, 14, Zero::Shows}, false},
    {false, TotalId::Tax, 3, {15, "TaxRate", From::Header, Form::TaxRate, 13, Zero::HidesTaxRate},
     {16, "Tax", From::Header, Form::Amount, 13, Zero::Shows}, false},
    {false, TotalId::Tax2, 4, {24, "TaxRate2", From::Header, Form::TaxRate, 8, Zero::HidesTaxRate},
     {23, "Tax2", From::Header, Form::Amount, 8, Zero::Shows}, false},
    {false, TotalId::Total, 5, none, {17, "Total", From::Header, Form::Amount, 9, Zero::Shows}, false},
    {true, TotalId::Total, 1, none, {17, "Total", From::Header, Form::Amount, 9, Zero::Shows}, false},
    {false, TotalId::Paid, 6, none, {19, "Paid", From::Paid, Form::Amount, 3, Zero::Shows}, true},
    {false, TotalId::Balance, 7, none, {18, "BalanceDue", From::Header, Form::Amount, 4, Zero::Shows}, true},
};

struct HeadSpec {
    int key;
    int hiddenBy; // Check index that empties the head and the cells, or -1
};

// Per column in Column order: the Label index of its head and the check that hides it. Only Code,
// Taxable and Extension can be hidden (checks 0, 1 and 2).
constexpr HeadSpec headSpecs[DocumentModel::ColumnCount] = {{30, 0}, {31, -1}, {32, 1}, {33, -1}, {34, -1}, {35, 2}};

using HeadId = DocumentModel::HeadId;

// The kinds a head field applies to.
enum Kinds : unsigned { O = 1, I = 2, P = 4, R = 8, OI = O | I, PR = P | R, OIP = O | I | P, All = O | I | P | R };

// An unknown kind gives 0, so no head field matches it and the head has no rows.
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

using Source = HeadFields::Source;
using When = HeadFields::When;
using Text = HeadFields::Text;
// The int form of a HeadId, as a Field stores it.
constexpr int id(HeadId i)
{
    return int(i);
}

// The head, top to bottom. A field added here shows in print and on the page.
constexpr HeadFields::Field headFields[] = {
    {id(HeadId::Date), All, Source::Header, {"Date"},
     {All, 3, nullptr, When::Always, When::Always, Text::Date},
     {All, 3, nullptr, When::Company, When::Company, Text::Date}},
    {id(HeadId::SecondDate), P, Source::Header, {"DateRequired"},
     {P, 26, nullptr, When::Always, When::Partner, Text::Date},
     {P, 26, nullptr, When::Company, When::Company, Text::Date}},
    {id(HeadId::SecondDate), R, Source::Header, {"POrdNomer"},
     {R, 26, nullptr, When::Always, When::Always, Text::BlankToSpace},
     {R, 26, nullptr, When::Company, When::Company, Text::BlankToSpace}},
    {id(HeadId::ThirdDate), R, Source::Header, {"DateReceived"},
     {R, 25, nullptr, When::Always, When::Always, Text::Date},
     {R, 25, nullptr, When::Company, When::Company, Text::Date}},
    {id(HeadId::BillTo), All, Source::Partner, {"BillingAddress1", "BillingAddress2", "BillingAddress3", "BillingAddress4"},
     {OI, -1, "Bill to:", When::Always, When::Partner, Text::AsIs},
     {All, -1, "Bill to: ", When::Partner, When::Partner, Text::Trimmed}},
    {id(HeadId::Partner), All, Source::Partner, {"CompanyName"},
     {PR, 0, nullptr, When::Always, When::Partner, Text::AsIs},
     {PR, 0, nullptr, When::Partner, When::Partner, Text::BlankToSpace}},
    {id(HeadId::ShipTo), OIP, Source::Header, {"ShipTo1", "ShipTo2", "ShipTo3", "ShipTo4"},
     {OIP, 5, nullptr, When::Always, When::Always, Text::AsIs},
     {OIP, 5, nullptr, When::Partner, When::Partner, Text::BlankToSpace}},
    {id(HeadId::VendorInvoice), R, Source::Header, {"VendorInv"},
     {R, -1, "Vendor Invoice:", When::Always, When::Always, Text::AsIs},
     {R, 5, nullptr, When::Partner, When::Partner, Text::BlankToSpace}},
    {id(HeadId::Terms), All, Source::Header, {"Terms"},
     {All, 4, nullptr, When::Always, When::Always, Text::AsIs},
     {All, 4, nullptr, When::Always, When::Always, Text::Trimmed}},
    // Without a partner the page writes the caption with an empty value.
    {id(HeadId::Account), All, Source::Partner, {"Nomer"},
     {All, -1, "Account Number:", When::Always, When::Partner, Text::AsIs},
     {All, -1, "Account Number:    ", When::Always, When::EmptyWithoutRow, Text::BlankToSpace}},
    {id(HeadId::Reference), All, Source::Header, {"Notes"},
     {All, 9, nullptr, When::Always, When::Always, Text::AsIs},
     {All, 9, nullptr, When::Always, When::Always, Text::Trimmed}},
    {id(HeadId::Salesperson), All, Source::Header, {"Salesperson"},
     {All, 2, nullptr, When::Always, When::Always, Text::AsIs},
     {All, 2, nullptr, When::Always, When::Always, Text::BlankToSpace}},
};

// Blanks only: a line break at the end of a description still makes a row.
QString trimBlanks(const QString& text)
{
    // Strips spaces only, at both ends. For example, "  Widget\n " gives "Widget\n".
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == QLatin1Char(' '))
        ++from;
    while (to > from && text[to - 1] == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

// The plain number form with its blank before a value not below 0.
QString plain(const QVariant& value)
{
    const QString text = LayoutText::plainNumber(value);
    // A value of 0 or more gets a leading blank. A non-number converts to 0, so it gets the blank
    // too.
    return value.toDouble() >= 0 ? QLatin1Char(' ') + text : text;
}

}

DocumentModel::Forms DocumentModel::Forms::print()
{
    // The default flags are the print forms.
    return {};
}

DocumentModel::Forms DocumentModel::Forms::html()
{
    // HTML flips all four flags away from the print defaults.
    Forms f;
    f.blankZeroTaxRate = false;
    f.plainDiscount = true;
    f.plainQuantity = true;
    f.pageHead = true;
    return f;
}

DocumentModel::DocumentModel(const LayoutSettings& settings, Forms forms, NumberFormats formats)
    : PrintedFormModel(settings), m_forms(forms), m_formats(std::move(formats))
{
}

// Orders, invoices and any other kind use InvNomer.
QString DocumentModel::numberColumn(const QString& kind)
{
    if (kind == QLatin1String("POrder"))
        return QStringLiteral("POrdNomer");
    if (kind == QLatin1String("Receiver"))
        return QStringLiteral("ReceiverNomer");
    return QStringLiteral("InvNomer");
}

bool DocumentModel::isReceiver() const
{
    return kind() == QLatin1String("Receiver");
}

void DocumentModel::build(const QSqlRecord& header, const QSqlRecord& paid, DocumentDataSource& source)
{
    // The header is read with the kind's number column before anything below that uses m_header or
    // m_number.
    readHeader(header, numberColumn(kind()));
    // A missing flag counts as not serialized; purchase orders never are.
    m_serialized = kind() != QLatin1String("POrder") && header.value(QStringLiteral("Serialized")).toBool();

    // A missing partner key means no partner row.
    const QVariant key = header.value(kind() == QLatin1String("Order") || kind() == QLatin1String("Invoice")
                                          ? QStringLiteral("Customer")
                                          : QStringLiteral("Vendor"));
    // Orders and invoices look up a Customer, and the other kinds a Vendor. A Null key leaves
    // m_partner as an empty record, which HeadFields treats as no partner row.
    m_partner = key.isNull() ? QSqlRecord() : source.partner(kind(), key.toLongLong());
    readCompany(source.company(), m_forms.pageHead, m_formats);
    // This runs before buildTotals, so the Balance line shows the settled value and not the stored
    // column.
    if (!isReceiver())
        m_header.setValue(QStringLiteral("BalanceDue"), settledBalance(m_header, paid, m_formats));

    buildHeadRows();
    // The column heads must exist before buildLines, which reads their `shown` flags to leave
    // hidden cells empty.
    buildHeads();
    // Clearing keeps a repeated build from appending. With an empty number the model has no lines
    // at all.
    m_lines.clear();
    if (!m_number.isEmpty())
        buildLines(source);
    buildTotals(paid);
}

double DocumentModel::settledBalance(const QSqlRecord& header, const QSqlRecord& paid, const NumberFormats& formats)
{
    // The settling rule is NumberFormats::balanceDue's; this only picks the two columns.
    return formats.balanceDue(header.value(QStringLiteral("Total")), paid.value(QStringLiteral("Paid")));
}

void DocumentModel::buildHeadRows()
{
    // pageHead picks each field's page form over its print form. Empty partner or company records
    // fail the When tests that need them.
    m_headRows = HeadFields::build(headFields, kindBit(kind()), m_forms.pageHead, {m_header, m_partner, m_company},
                                   m_settings, m_formats);
}

void DocumentModel::buildHeads()
{
    // Each head is read with its Label key and the check that hides it.
    for (int c = 0; c < ColumnCount; ++c)
        m_heads[c] = ColumnHead::read(m_settings, headSpecs[c].key, headSpecs[c].hiddenBy);
}

void DocumentModel::buildLines(DocumentDataSource& source)
{
    const std::vector<QSqlRecord> rows = source.lines(kind(), m_number);
    // Check 10 switches descriptions to the product's comments where a product has any.
    const bool comments = m_settings.switchOn(10);
    m_lines.reserve(rows.size());
    for (const QSqlRecord& row : rows) {
        Line line;
        QString& description = line.cells[Description];
        // Serialized documents read DescriptionS instead of Description.
        description = trimBlanks(LayoutText::asText(row.value(m_serialized ? "DescriptionS" : "Description")));
        if (comments) {
            const QString text = source.productComments(LayoutText::asText(row.value("ProductCode")));
            // Comments replace the description only when they hold more than whitespace. They are
            // then taken untrimmed, and fromComments records the swap.
            if (!text.trimmed().isEmpty()) {
                description = text;
                line.fromComments = true;
            }
        }
        // A hidden column leaves its cell empty. Description, Quantity and Price are always
        // filled.
        if (m_heads[Code].shown)
            line.cells[Code] = LayoutText::blankToSpace(row.value("ProductCode"));
        if (m_heads[Taxable].shown)
            line.cells[Taxable] = LayoutText::asText(row.value("Taxable"));
        // The HTML form gives " 2" for 2, while print uses LayoutText::figure.
        line.cells[Quantity] = m_forms.plainQuantity ? plain(row.value("Quantity"))
                                                     : LayoutText::figure(row.value("Quantity"));
        line.cells[Price] = LayoutText::price(row.value("Price"), m_formats);
        if (m_heads[Extension].shown)
            line.cells[Extension] = LayoutText::amount(row.value("Extention"), m_formats);
        m_lines.push_back(std::move(line));
    }
}

void DocumentModel::buildTotals(const QSqlRecord& paid)
{
    // A figure is hidden by its check, or by a zero value when its zero rule hides it.
    // HidesTaxRate hides only when blankZeroTaxRate is set. So a 0 tax rate is blank in print but
    // written by taxRate on the page. A hidden cell has empty texts and shown false.
    const auto cell = [&](const Figure& f) {
        const QVariant value = f.from == From::Paid ? paid.value(QLatin1String(f.column))
                                                    : m_header.value(QLatin1String(f.column));
        const bool zeroHides = f.zero == Zero::Hides || (f.zero == Zero::HidesTaxRate && m_forms.blankZeroTaxRate);
        const bool hidden = (f.hiddenBy >= 0 && m_settings.switchOn(f.hiddenBy))
            || (zeroHides && LayoutText::isZero(value));
        Cell c;
        c.shown = !hidden;
        if (hidden)
            return c;
        // The caption is read only for a shown figure, so a hidden one keeps an empty caption.
        c.caption = m_settings.caption(f.key);
        switch (f.form) {
        case Form::TaxRate:
            c.value = LayoutText::taxRate(value);
            break;
        case Form::DiscountRate:
            // The HTML form writes the rate as a plain number, while print uses LayoutText::rate.
            c.value = m_forms.plainDiscount ? plain(value) : LayoutText::rate(value);
            break;
        case Form::Discount:
            // The HTML form writes the discount as a plain number, while print writes it as an
            // amount.
            c.value = m_forms.plainDiscount ? plain(value) : LayoutText::amountOrZero(value, m_formats);
            break;
        case Form::Amount:
            // Amounts use the zero form, so a Null value still writes the formatted zero.
            c.value = LayoutText::amountOrZero(value, m_formats);
            break;
        }
        return c;
    };
    m_totals.clear();
    // Table order is kept. A receiving list gets only its Total line, and the other kinds get
    // every other entry.
    for (const Total& t : totalsTable) {
        if (t.receiver != isReceiver())
            continue;
        const bool hasRate = t.rate.column != nullptr;
        // A line without a rate carries a default Cell, which has shown true and empty texts, so
        // renderers must test hasRate.
        m_totals.push_back({t.id, t.row, hasRate, hasRate ? cell(t.rate) : Cell{}, cell(t.amount), t.wideCaption});
    }
}
