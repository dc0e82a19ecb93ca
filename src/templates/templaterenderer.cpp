/*
 * Lays out one key of a templated preview. The renderer registers a producer for each templated
 * kind, loads and caches template designs, and runs a Pass per key that places the head, item
 * head, detail rows and footer into the preview list. Positions are twips from the page top; an
 * element past the limit (page height minus bottom margin) moves to a later page, and count and
 * addPageHeader number the pages and give every page after the first a page-header item. bind maps
 * a token's first letter to a record, and FormatValue turns the value into text. Wrapping goes
 * through splitLines, which takes a per-letter shortcut and caches splits; the renderer's caches
 * outlive each Pass.
 */
#include "templates/templaterenderer.h"
#include "app/util/conversions.h"
#include "printing/layouts/layouttext.h"
#include "printing/pageproducers.h"
#include "printing/previewkind.h"
#include "templates/templatebarcodes.h"
#include "templates/templatefieldtables.h"
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Each gets a template producer in install; only Order and Invoice also sum detail weights in
// placeRows.
const char* const kTemplatedKinds[] = {"Order",   "Invoice", "POrder",        "Receiver",   "Payment",
                                       "PaymentVen", "Product", "CustomerLabel", "VendorLabel"};

// Whole twips, halves to even.
int32_t n(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// A date as either engine gives it: a date, a date and time, or ISO text.
QDate dateOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QString) {
        // Only the first ten characters are read, so a date followed by a time still gives its
        // day; other text gives an invalid date.
        return QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
    }
    return {};
}

}

// ---------------------------------------------------------------------------
// One key's layout: the four band passes over one parsed template.

class TemplateRenderer::Pass {
public:
    Pass(TemplateRenderer& r, PreviewContext& c, const Design& d)
        : m_r(r), m_c(c), m_s(c.state), m_design(d), m_doc(d.doc), m_label(TemplateDocument::isLabelKind(r.m_kind))
    {
        // Never below 1, so the page counts n(x) / n(m_limit) below never divide by zero.
        m_limit = std::max<double>(1, m_s.PageHeight - m_s.BottomMargin);
    }

    bool document();
    bool labelPage();

    // Splits a text over line items below the given item (whose text stays
    // empty); gives the top of the last line and its page.
    struct Wrapped {
        double firstTop = 0;
        double lastTop = 0;
        int32_t lastPage = 0;
    };
    Wrapped WrapTextItem(const TextItem& item, const QString& text);

private:
    // None places as given; Head moves an element past the limit by whole pages counted from
    // BuildPage, Footer the same from m_footerPage.
    enum class Overflow { None, Head, Footer };
    enum class Letters { Head, ItemHead, Item, Footer };

    // ok is false when the token names no usable record or column; when ok, value may still be
    // Null.
    struct Bound {
        bool ok = false;
        QVariant value;
    };

    bool openSources();
    void placeBand(TemplateBand band, double y, int32_t page, Overflow overflow);
    void placeItemHead(double top, int32_t page);
    bool placeRows();
    void placeFooter();

    // Places one element; gives how far a wrapped detail value moved the row.
    double place(const TemplateDocument::Ref& ref, double y, int32_t page, Overflow overflow);
    // A label has no token; a field has its own.
    void placeText(const TemplateText& e, const Token* token, double y, int32_t page, Overflow overflow,
                   double& grown);
    void placeLine(LineItem item, Overflow overflow, int32_t page);
    void overflowBox(float& top, int32_t& page, Overflow overflow);
    void placePicture(const TemplateImage& e, double y, int32_t page, Overflow overflow);
    void placeBarcode(const TemplateBarcode& e, const Token& token, double y, int32_t page, Overflow overflow);
    double orTopMargin(double top) const { return top < 0 ? m_s.TopMargin : top; }
    int32_t firstPageOf(Overflow overflow) const { return overflow == Overflow::Footer ? m_footerPage : m_s.BuildPage; }

    Bound bind(const Token& token, Letters band, bool barcode) const;
    // The column's index in a record of the token's source, -1 when missing.
    static int columnOf(const Token& token, const QSqlRecord& record);
    // The pages an element reached: a new last page opens a page of the
    // document, and the second and later get the page-header item.
    void count(int32_t page);
    void addPageHeader(int32_t page);
    Letters lettersOf(TemplateBand band) const;
    // The height a detail line takes once its wrapped values are measured.
    double rowHeight(const QSqlRecord& line);
    int linesOf(const TextItem& item, const QString& text) const;
    QStringList splitLines(const TextItem& item, const QString& text) const;
    QStringList split(const TextItem& item, const QString& text) const;

    TemplateRenderer& m_r;
    PreviewContext& m_c;
    PreviewPageState& m_s;
    const Design& m_design;
    const TemplateDocument& m_doc;
    const bool m_label;
    double m_limit = 1;
    // The page the footer band starts on, set just before each footer pass.
    int32_t m_footerPage = 0;
    // Set by count when a new page needs a page header; place adds that header after the element
    // that reached the page.
    bool m_headerDue = false;
    int32_t m_headerDuePage = 0;

    QSqlRecord m_company;
    QSqlRecord m_party;
    // The detail line being laid out; null outside rows, which leaves d tokens unbound.
    const QSqlRecord* m_line = nullptr;
    // The current row's detail values as measured, by field index.
    std::vector<std::optional<QString>> m_rowValues;
    // Page of the first item head; the rows start there.
    int32_t m_itemHeadPage = 0;
    // Set by placeText when a detail value wraps onto a later page; placeRows then goes on with
    // the row from m_overflowPage at m_overflowY.
    bool m_rowOverflow = false;
    int32_t m_overflowPage = 0;
    double m_overflowY = 0;
};

TemplateRenderer::Pass::Letters TemplateRenderer::Pass::lettersOf(TemplateBand band) const
{
    switch (band) {
    case TemplateBand::Head: return Letters::Head;
    case TemplateBand::ItemHead: return Letters::ItemHead;
    case TemplateBand::Item: return Letters::Item;
    case TemplateBand::Footer: break;
    }
    return Letters::Footer;
}

// The first non-blank character is the letter and the rest the column; a blank text leaves the
// letter null, which bind treats as unbound.
TemplateRenderer::Token TemplateRenderer::Token::of(const QString& text)
{
    Token token;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return token;
    token.letter = t.at(0);
    token.column = t.mid(1);
    token.blankColumn = token.column.trimmed().isEmpty();
    return token;
}

// Letters select a record: a the header, b the company (not on Product labels), c the party and p
// the paid record (documents only), d the current detail line (item band only). w gives the total
// weight, only for footer text on documents with a non-blank column; any other letter or band, or
// a column the record lacks, is not ok.
TemplateRenderer::Pass::Bound TemplateRenderer::Pass::bind(const Token& token, Letters band, bool barcode) const
{
    const QChar letter = token.letter;
    if (letter.isNull())
        return {};
    const QSqlRecord* record = nullptr;
    if (letter == u'a')
        record = &m_s.HeaderRs;
    else if (letter == u'b' && (!m_label || m_r.m_kind != QLatin1String("Product")))
        record = &m_company;
    else if (letter == u'c' && !m_label)
        record = &m_party;
    else if (letter == u'p' && !m_label)
        record = &m_s.PaidRs;
    else if (letter == u'd' && band == Letters::Item)
        record = m_line;
    else if (letter == u'w' && band == Letters::Footer && !barcode && !m_label && !token.blankColumn)
        return {true, QVariant(m_s.TotalWeight)};
    if (!record)
        return {};
    const int at = columnOf(token, *record);
    if (at < 0)
        return {};
    return {true, record->value(at)};
}

// The index found is kept in the token and reused while the record has as many fields as at the
// last lookup; a different count triggers a new search.
int TemplateRenderer::Pass::columnOf(const Token& token, const QSqlRecord& record)
{
    if (token.count != record.count()) {
        token.at = TemplateFieldTables::FindFieldIndex(record, token.column);
        token.count = record.count();
    }
    return token.at;
}

// Takes the current DocPage, so DocPage must be raised before the call; the text sits 1500 twips
// left of the template's right edge, half the top margin down.
void TemplateRenderer::Pass::addPageHeader(int32_t page)
{
    TextItem item;
    item.FontName = QStringLiteral("Arial");
    item.FontSize = 8;
    item.Left = static_cast<float>(m_s.TemplateWidth + m_s.LeftMargin - 1500);
    item.Top = static_cast<float>(m_s.TopMargin / 2);
    item.Text = QStringLiteral("# %1   Page %2").arg(m_s.DocNumber).arg(m_s.DocPage);
    item.Page = page;
    m_c.list.addText(item);
}

// Pages at or below LastPage are already counted; the first page of the document never gets a page
// header.
void TemplateRenderer::Pass::count(int32_t page)
{
    if (page <= m_s.LastPage)
        return;
    m_s.DocPage += 1;
    m_s.LastPage = page;
    if (m_s.DocPage >= 2) {
        m_headerDue = true;
        m_headerDuePage = page;
    }
}

QStringList TemplateRenderer::Pass::splitLines(const TextItem& item, const QString& given) const
{
    // Most values fit their box by far; measured letter by letter they need
    // neither shaping nor a place in the cache.
    if (m_r.fitsByLetters(m_c.measurer, item, given))
        return {given};
    // A split is reused only for the same measurer, font, style bits, box width and text.
    SplitKey key{&m_c.measurer, item.FontName, item.FontSize, item.Width,
                 item.Bold | item.Italic << 1 | item.Underline << 2 | item.Strikethru << 3, given};
    if (const auto it = m_r.m_splits.constFind(key); it != m_r.m_splits.cend())
        return *it;
    // Bounded: a batch of long descriptions would otherwise keep them all.
    if (m_r.m_splits.size() >= 20000)
        m_r.m_splits.clear();
    QStringList lines = split(item, given);
    m_r.m_splits.insert(std::move(key), lines);
    return lines;
}

QStringList TemplateRenderer::Pass::split(const TextItem& item, const QString& given) const
{
    const QFont font = m_r.fontOf(item);
    QString text = given;
    QStringList lines;
    // A carriage return forces line ends, so such text goes through the loop even when it fits.
    const bool breaks = text.contains(u'\r');
    const double textWidth = m_c.measurer.width(font, text);
    double w = item.Width;
    if (!breaks && textWidth <= w) {
        lines << text;
        return lines;
    }
    // Boxes narrower than "WW" are split as if that wide.
    w = std::max(w, m_c.measurer.width(font, QStringLiteral("WW")));
    // Characters per line from the text's average width; at least one, so
    // every line takes a character and the split always ends.
    int perLine = 1;
    if (textWidth > 0)
        perLine = std::max(1, static_cast<int>(std::floor(0.9 * w * text.size() / textWidth)));
    while (!text.isEmpty()) {
        int lastBreak = -1;
        bool cut = false;
        // A line feed becomes a space but still counts as a break point; a carriage return ends
        // the line there, and a line feed right after it is dropped.
        for (int k = 0; k < text.size(); ++k) {
            const QChar c = text.at(k);
            if (c == u'\n')
                text[k] = u' ';
            if (c == u'\r') {
                lines << text.left(k);
                text = text.mid(k + (k + 1 < text.size() && text.at(k + 1) == u'\n' ? 2 : 1));
                cut = true;
                break;
            }
            if (c == u' ' || c == u',' || c == u';' || c == u'.' || c == u'\n')
                lastBreak = k + 1;
            // The line ends after the last space, comma, semicolon or period, which stays on it;
            // with none, perLine - 1 characters go, at least one. Example: perLine 10 and "alpha
            // beta gamma" give "alpha ", then "beta gamma" fits and ends the loop.
            if (k + 1 == perLine) {
                const int take = lastBreak > 0 ? lastBreak : std::max(1, perLine - 1);
                lines << text.left(take);
                text = text.mid(take);
                cut = true;
                break;
            }
        }
        // No cut means the rest is shorter than a line and holds no carriage return.
        if (!cut)
            break;
        if (!text.contains(u'\r') && text.size() <= perLine)
            break;
    }
    // The rest becomes the last line, its line feeds as spaces; text ending in a carriage return
    // adds no empty line.
    if (!text.isEmpty())
        lines << text.replace(u'\n', u' ');
    return lines;
}

int TemplateRenderer::Pass::linesOf(const TextItem& item, const QString& text) const
{
    return static_cast<int>(splitLines(item, text).size());
}

TemplateRenderer::Pass::Wrapped TemplateRenderer::Pass::WrapTextItem(const TextItem& given, const QString& text)
{
    const QStringList lines = splitLines(given, text);
    Wrapped out{given.Top, given.Top, given.Page};
    // One line keeps the item's own top and page.
    if (lines.size() == 1 && !text.contains(u'\r')) {
        TextItem item = given;
        item.Text = lines.first();
        m_c.list.addText(std::move(item));
        return out;
    }
    // The given item keeps its box, with no text; the lines follow.
    m_c.list.addText(given);
    // Lines are 30 twips per point apart, 300 for a 10-point font; a line whose top is past the
    // limit starts the next page at the top margin.
    const double h = 30.0 * given.FontSize;
    double y = given.Top;
    int32_t p = given.Page;
    bool first = true;
    for (const QString& line : lines) {
        if (y > m_limit) {
            y = m_s.TopMargin;
            p += 1;
        }
        TextItem item = given;
        item.Text = line;
        item.Top = static_cast<float>(y);
        item.Page = p;
        m_c.list.addText(std::move(item));
        if (first)
            out.firstTop = y;
        first = false;
        out.lastTop = y;
        y += h;
    }
    out.lastPage = p;
    // Each page the wrap opened counts as a document page and gets its page header here, without
    // going through count.
    for (int32_t page = m_s.LastPage + 1; page <= p; ++page) {
        m_s.DocPage += 1;
        addPageHeader(page);
    }
    m_s.LastPage = std::max(m_s.LastPage, p);
    return out;
}

void TemplateRenderer::Pass::placeText(const TemplateText& e, const Token* token, double y, int32_t page,
                                       Overflow overflow, double& grown)
{
    TextItem item;
    item.Left = static_cast<float>(e.left + m_s.LeftMargin);
    item.Top = static_cast<float>(y + e.top);
    item.Height = static_cast<float>(e.height);
    item.Width = static_cast<float>(e.width);
    item.BackColor = e.backColor;
    item.ForeColor = e.foreColor;
    item.Bold = e.bold;
    item.Italic = e.italic;
    item.FontName = e.fontName;
    item.FontSize = static_cast<float>(e.fontSize);
    item.Align = static_cast<int16_t>(e.alignment);
    item.Underline = e.underline;
    item.Page = page;
    item.Band = static_cast<int16_t>(e.band);
    // Head elements move by their bottom: k = n(bottom) / n(m_limit) pages, the top shifted up k
    // limits and down one top margin, or the top margin if that is negative. Example: limit 15000,
    // top margin 500, top 14800 and height 400 give bottom 15200, k = 1, and top 300 on the next
    // page.
    if (overflow == Overflow::Head) {
        const double bottom = item.Top + item.Height;
        if (bottom >= m_limit) {
            const int32_t k = n(bottom) / n(m_limit);
            item.Top = static_cast<float>(orTopMargin(item.Top - k * m_limit + m_s.TopMargin));
            item.Page = firstPageOf(overflow) + k;
        }
    } else if (overflow == Overflow::Footer && item.Top >= m_limit) {
        const int32_t k = n(item.Top) / n(m_limit);
        item.Top = static_cast<float>(item.Top - k * m_limit + m_s.TopMargin);
        item.Page = m_footerPage + k;
    }
    if (overflow != Overflow::None)
        count(item.Page);

    const Letters letters = lettersOf(e.band);
    // Head and footer text wraps over lines; item band labels and non-detail fields go on one
    // line.
    const bool wraps = overflow != Overflow::None;
    if (!token) {
        if (wraps)
            WrapTextItem(item, e.text);
        else {
            item.Text = e.text;
            m_c.list.addText(item);
        }
        return;
    }
    // A detail value was bound and formatted when its row was measured.
    QString value;
    // token points into m_design.fieldTokens, so its offset is the field's index into m_rowValues.
    const size_t index = size_t(token - m_design.fieldTokens.data());
    if (letters == Letters::Item && index < m_rowValues.size() && m_rowValues[index]) {
        value = *m_rowValues[index];
    } else {
        const Bound b = bind(*token, letters, false);
        // An unbound field still adds its box, with no text.
        if (!b.ok) {
            m_c.list.addText(item);
            return;
        }
        value = FormatValue(b.value, e.format, m_c.formats);
    }
    // A d field in the item band always wraps, so a long value grows its row.
    const bool detail = letters == Letters::Item && token->letter == u'd';
    if (wraps || detail) {
        const Wrapped w = WrapTextItem(item, value);
        // On the same page the extra lines add to grown, which placeRows adds to y for the row's
        // later elements.
        if (detail && w.lastPage == item.Page) {
            grown += w.lastTop - w.firstTop;
        } else if (detail) {
            // Taller than a page: the row goes on below the wrap's last line.
            m_rowOverflow = true;
            m_overflowPage = w.lastPage;
            // The row origin is set so this field's own top falls one line below the wrap's last
            // line.
            m_overflowY = w.lastTop + 30.0 * e.fontSize - e.top;
        }
    } else {
        item.Text = value;
        m_c.list.addText(std::move(item));
    }
}

void TemplateRenderer::Pass::placeLine(LineItem item, Overflow overflow, int32_t page)
{
    item.Page = page;
    // up and down point at the upper and lower end, whichever order Y1 and Y2 are in.
    float* up = item.Y1 <= item.Y2 ? &item.Y1 : &item.Y2;
    float* down = item.Y1 <= item.Y2 ? &item.Y2 : &item.Y1;
    const double u = *up;
    const double d = *down;
    // A head line moves as a whole by the pages its lower end has passed, keeping its length.
    if (overflow == Overflow::Head && d >= m_limit) {
        const int32_t k = n(d) / n(m_limit);
        const double top = orTopMargin(u - k * m_limit + m_s.TopMargin);
        *up = static_cast<float>(top);
        *down = static_cast<float>(top + (d - u));
        item.Page = firstPageOf(overflow) + k;
    } else if (overflow == Overflow::Footer) {
        // A footer line wholly past the limit moves by the pages its upper end has passed.
        if (u >= m_limit) {
            const int32_t k = n(u) / n(m_limit);
            *up = static_cast<float>(u - k * m_limit + m_s.TopMargin);
            *down = static_cast<float>(d - k * m_limit + m_s.TopMargin);
            item.Page = m_footerPage + k;
        } else if (u < m_limit && m_limit < d) {
            // A frame crossing the limit: down to it here, the rest at the
            // top of the next page.
            *down = static_cast<float>(m_limit);
            m_c.list.addLine(item);
            *up = static_cast<float>(m_s.TopMargin);
            *down = static_cast<float>(m_s.TopMargin + (d - m_limit));
            // Example: limit 15000, top margin 500 and a frame from 14000 to 16000 draw 14000 to
            // 15000 here and 500 to 1500 on the next page.
            item.Page = m_footerPage + 1;
        }
    }
    // Only the page the line ends on is counted.
    count(item.Page);
    m_c.list.addLine(item);
}

void TemplateRenderer::Pass::overflowBox(float& top, int32_t& page, Overflow overflow)
{
    if (overflow == Overflow::None)
        return;
    // Pictures and barcodes move by whole pages, without the top margin.
    if (top >= m_limit) {
        const int32_t k = n(top) / n(m_limit);
        top = static_cast<float>(top - k * m_limit);
        page = firstPageOf(overflow) + k;
    }
    count(page);
}

void TemplateRenderer::Pass::placePicture(const TemplateImage& e, double y, int32_t page, Overflow overflow)
{
    PictureItem item;
    item.Left = static_cast<float>(e.left + m_s.LeftMargin);
    item.Top = static_cast<float>(y + e.top);
    item.Width = static_cast<float>(e.width);
    item.Height = static_cast<float>(e.height);
    item.Page = page;
    item.Band = static_cast<int16_t>(e.band);
    // Null when the file cannot be read; the item is added either way.
    item.Picture = m_r.m_pictures.picture(e.path);
    overflowBox(item.Top, item.Page, overflow);
    m_c.list.addPicture(item);
}

void TemplateRenderer::Pass::placeBarcode(const TemplateBarcode& e, const Token& token, double y, int32_t page,
                                          Overflow overflow)
{
    BarcodeItem item = TemplateBarcodes::BarcodeItemOf(e);
    item.Top = static_cast<float>(y + e.top);
    item.Left = static_cast<float>(e.left + m_s.LeftMargin);
    item.Page = page;
    bool nothing = false;
    // Barcodes bind with barcode set, so a w token never gives them the total weight.
    const Bound b = bind(token, lettersOf(e.band), true);
    if (b.ok) {
        // A Null value leaves the white box alone: nothing to encode.
        nothing = b.value.isNull();
        item.Data = nothing ? QString() : b.value.toString();
    }
    // An unbound token leaves Data as BarcodeItemOf made it and still encodes; each message the
    // encoder gives is kept once per batch.
    if (!nothing)
        for (const QString& said : TemplateBarcodes::EncodeBarcodeItem(item))
            if (!m_r.m_messages.contains(said))
                m_r.m_messages << said;
    overflowBox(item.Top, item.Page, overflow);
    m_c.list.addBarcode(item);
}

double TemplateRenderer::Pass::place(const TemplateDocument::Ref& ref, double y, int32_t page, Overflow overflow)
{
    double grown = 0;
    switch (ref.kind) {
    case TemplateElementKind::Label:
        placeText(m_doc.labels.at(ref.index), nullptr, y, page, overflow, grown);
        break;
    case TemplateElementKind::Field:
        // fieldTokens and barcodeTokens run parallel to the document's fields and barcodes, as
        // documentOf builds them.
        placeText(m_doc.fields.at(ref.index), &m_design.fieldTokens[size_t(ref.index)], y, page, overflow, grown);
        break;
    case TemplateElementKind::Image:
        placePicture(m_doc.images.at(ref.index), y, page, overflow);
        break;
    case TemplateElementKind::Barcode:
        placeBarcode(m_doc.barcodes.at(ref.index), m_design.barcodeTokens[size_t(ref.index)], y, page, overflow);
        break;
    case TemplateElementKind::Shape: {
        const TemplateShape& e = m_doc.shapes.at(ref.index);
        LineItem item;
        item.X1 = static_cast<float>(e.left + m_s.LeftMargin);
        item.Y1 = static_cast<float>(y + e.top);
        item.X2 = static_cast<float>(e.left + e.width + m_s.LeftMargin);
        item.Y2 = static_cast<float>(y + e.top + e.height);
        item.DrawWidth = static_cast<float>(e.borderWidth);
        item.Color = e.borderColor;
        item.Shape = e.outline == 4 ? 2 : 1;
        item.Band = static_cast<int16_t>(e.band);
        // Item band shapes and lines go on the row's page unmoved.
        if (overflow == Overflow::None)
            item.Page = page, m_c.list.addLine(item);
        else
            placeLine(item, overflow, page);
        break;
    }
    case TemplateElementKind::Line: {
        const TemplateLine& e = m_doc.lines.at(ref.index);
        LineItem item;
        item.X1 = static_cast<float>(e.left + e.x1 + m_s.LeftMargin);
        item.Y1 = static_cast<float>(y + e.top + e.y1);
        item.X2 = static_cast<float>(e.left + e.x2 + m_s.LeftMargin);
        item.Y2 = static_cast<float>(y + e.top + e.y2);
        item.DrawWidth = static_cast<float>(e.borderWidth);
        item.Color = e.color;
        item.Shape = 0;
        item.Band = static_cast<int16_t>(e.band);
        if (overflow == Overflow::None)
            item.Page = page, m_c.list.addLine(item);
        else
            placeLine(item, overflow, page);
        break;
    }
    }
    // A page header that count asked for is added after the element that reached the new page.
    if (m_headerDue) {
        m_headerDue = false;
        addPageHeader(m_headerDuePage);
    }
    return grown;
}

// Every element of the band shares one origin; their growth is dropped, since only placeRows uses
// it.
void TemplateRenderer::Pass::placeBand(TemplateBand band, double y, int32_t page, Overflow overflow)
{
    for (const TemplateDocument::Ref& ref : m_design.on(band))
        place(ref, y, page, overflow);
}

// The item head never overflows: it goes wherever top and page say.
void TemplateRenderer::Pass::placeItemHead(double top, int32_t page)
{
    placeBand(TemplateBand::ItemHead, top, page, Overflow::None);
}

// Binds and formats each d field of the item band once, keeping the text for placeText, and adds
// (lines - 1) × 30 × font size per field. Example: ItemHeight 300 and a 10-point value over three
// lines give 300 + 600 = 900.
double TemplateRenderer::Pass::rowHeight(const QSqlRecord& line)
{
    double grown = 0;
    m_line = &line;
    // Reset per line, so a field not measured here is bound afresh when placed.
    m_rowValues.assign(m_doc.fields.size(), std::nullopt);
    for (const TemplateDocument::Ref& ref : m_design.on(TemplateBand::Item)) {
        if (ref.kind != TemplateElementKind::Field)
            continue;
        const TemplateText& e = m_doc.fields.at(ref.index);
        const Token& token = m_design.fieldTokens[size_t(ref.index)];
        if (token.letter != u'd')
            continue;
        const Bound b = bind(token, Letters::Item, false);
        if (!b.ok)
            continue;
        TextItem item;
        item.Width = static_cast<float>(e.width);
        item.FontName = e.fontName;
        item.FontSize = static_cast<float>(e.fontSize);
        item.Bold = e.bold;
        item.Italic = e.italic;
        const QString value = FormatValue(b.value, e.format, m_c.formats);
        m_rowValues[size_t(ref.index)] = value;
        grown += (linesOf(item, value) - 1) * 30.0 * e.fontSize;
    }
    return m_s.ItemHeight + grown;
}

bool TemplateRenderer::Pass::placeRows()
{
    const auto lines = m_r.m_source->details(m_r.m_kind, m_s.DocNumber);
    // No detail list fails the key.
    if (!lines)
        return false;
    m_s.TotalWeight = 0;
    double y = m_s.BandTop;
    int32_t rowPage = m_itemHeadPage;
    const double freshTop = m_s.TopMargin + m_s.ItemHeadHeight;
    const bool weighs = m_r.m_kind == QLatin1String("Order") || m_r.m_kind == QLatin1String("Invoice");
    for (const QSqlRecord& line : *lines) {
        // A row whose wrapped values do not fit starts the next page, unless
        // it would not fit on a fresh page either.
        const double height = rowHeight(line);
        const bool full = y + m_s.ItemHeight >= m_limit;
        // Example: limit 15000, fresh top 900, y 14000, ItemHeight 300 and height 1200: the base
        // row fits, the grown row does not but fits on a fresh page, so the row moves.
        const bool wrapsOver = y + height >= m_limit && freshTop + height < m_limit && y > freshTop;
        // A new page repeats the item head at the top margin and gets the page header.
        if (full || wrapsOver) {
            m_s.LastPage += 1;
            rowPage = m_s.LastPage;
            m_s.DocPage += 1;
            placeItemHead(m_s.TopMargin, rowPage);
            addPageHeader(rowPage);
            y = freshTop;
        }
        m_line = &line;
        m_rowOverflow = false;
        for (const TemplateDocument::Ref& ref : m_design.on(TemplateBand::Item)) {
            // Growth from wrapped values pushes the row's later elements down.
            y += place(ref, y, rowPage, Overflow::None);
            if (m_rowOverflow) {
                m_rowOverflow = false;
                rowPage = m_overflowPage;
                y = m_overflowY;
            }
        }
        // The base height comes after the elements, so growth and ItemHeight together make the
        // row's height.
        y += m_s.ItemHeight;
        if (weighs) {
            // Weight comes from the column named by m_r.m_weight; a line without it adds nothing.
            const int at = columnOf(m_r.m_weight, line);
            if (at >= 0)
                m_s.TotalWeight += line.value(at).toDouble();
        }
    }
    m_line = nullptr;
    m_rowValues.clear();
    // Where the footer starts unless it is pinned to the page bottom.
    m_s.BandTop = static_cast<int32_t>(std::lround(y));
    return true;
}

void TemplateRenderer::Pass::placeFooter()
{
    double y = m_s.BandTop;
    // A whole document pins the footer to limit - FooterHeight when the rows end above it, leaves
    // it after the rows when it is taller than the page, and otherwise puts it at the next page's
    // bottom, which Footer overflow maps onto m_footerPage + 1. Example: limit 15000 and footer
    // 3000 give 12000; rows ending at 13000 give 27000.
    if (m_s.WholeDoc && !m_label) {
        const double bottom = m_limit - m_s.FooterHeight;
        if (bottom < m_s.TopMargin)
            y = m_s.BandTop;
        else if (bottom < m_s.BandTop)
            y = 2 * m_limit - m_s.FooterHeight;
        else
            y = bottom;
    }
    m_footerPage = m_s.LastPage;
    placeBand(TemplateBand::Footer, y, m_footerPage, Overflow::Footer);
}

bool TemplateRenderer::Pass::document()
{
    const auto party = m_r.m_source->party(m_r.m_kind, m_s.HeaderRs);
    const auto company = m_r.m_source->company(false);
    if (!party || !company)
        return false;
    m_party = *party;
    m_company = *company;
    const int at = TemplateFieldTables::FindFieldIndex(m_s.HeaderRs, TemplateDataSource::numberColumn(m_r.m_kind));
    // A missing or Null number column leaves DocNumber blank.
    m_s.DocNumber = at >= 0 && !m_s.HeaderRs.value(at).isNull() ? m_s.HeaderRs.value(at).toString() : QString();

    placeBand(TemplateBand::Head, m_s.TopMargin, m_s.BuildPage, Overflow::Head);
    const double e = m_s.HeadHeight + m_s.ItemHeadHeight;
    double top = m_s.TopMargin + m_s.HeadHeight;
    int32_t page = m_s.BuildPage;
    // When head and item head together pass the limit, the item head moves k pages down, shifted
    // as head text is: k limits up and one top margin down.
    if (e >= m_limit) {
        const int32_t k = n(e) / n(m_limit);
        page = m_s.BuildPage + k;
        top = m_s.HeadHeight + 2.0 * m_s.TopMargin - k * m_limit;
    }
    placeItemHead(top, page);
    count(page);
    if (m_headerDue) {
        m_headerDue = false;
        addPageHeader(m_headerDuePage);
    }
    m_itemHeadPage = page;
    m_s.BandTop = static_cast<int32_t>(std::lround(top + m_s.ItemHeadHeight));
    if (!placeRows())
        return false;
    placeFooter();
    // BuildPage is left at the last page this document reached.
    m_s.BuildPage = m_s.LastPage;
    return true;
}

// A label takes only the footer band, at BandTop on the last page; Product labels need no company
// record.
bool TemplateRenderer::Pass::labelPage()
{
    if (m_r.m_kind != QLatin1String("Product")) {
        const auto company = m_r.m_source->company(true);
        if (!company)
            return false;
        m_company = *company;
    }
    m_footerPage = m_s.LastPage;
    placeBand(TemplateBand::Footer, m_s.BandTop, m_footerPage, Overflow::Footer);
    return true;
}

// ---------------------------------------------------------------------------

TemplateRenderer::TemplateRenderer(const PreviewBatch& batch) : m_kind(batch.kind) {}

TemplateRenderer::~TemplateRenderer() = default;

void TemplateRenderer::install()
{
    // Each call of the factory makes a new renderer for its batch, so the caches last one batch.
    for (const char* kind : kTemplatedKinds)
        PageProducers::install(PreviewMode::Template, QString::fromLatin1(kind), [](const PreviewBatch& batch) {
            return std::unique_ptr<PageProducer>(new TemplateRenderer(batch));
        });
}

QFont TemplateRenderer::fontOf(const TextItem& item)
{
    // Fonts are cached by name, size and the four style bits.
    FontKey key{item.FontName, item.FontSize,
                item.Bold | item.Italic << 1 | item.Underline << 2 | item.Strikethru << 3};
    auto it = m_fonts.find(key);
    if (it == m_fonts.end())
        it = m_fonts.insert(std::move(key), TextMeasurer::font(item));
    return *it;
}

bool TemplateRenderer::fitsByLetters(const TextMeasurer& measurer, const TextItem& item, const QString& text)
{
    // Kerning and ligatures move a line by far less than the tenth kept
    // spare here; near the edge the whole text is shaped and measured.
    constexpr double Spare = 0.9;
    constexpr qsizetype Longest = 256;
    // Empty text, long text and boxes with no positive width go to full measuring.
    if (text.isEmpty() || text.size() > Longest || !(item.Width > 0))
        return false;
    const FontKey key{item.FontName, item.FontSize,
                      item.Bold | item.Italic << 1 | item.Underline << 2 | item.Strikethru << 3};
    // Per font, letter widths are measured on demand; -1 marks one not yet measured, and a
    // different measurer resets them all.
    Letters& letters = m_letters[key];
    if (letters.measurer != &measurer) {
        letters.measurer = &measurer;
        letters.widths.fill(-1);
    }
    const QFont font = fontOf(item);
    double sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters, carriage returns and line feeds among them, and letters past Latin-1
        // fail the shortcut, so text with breaks is always split.
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u > 0xff)
            return false;
        float& w = letters.widths[u];
        if (w < 0)
            w = static_cast<float>(measurer.width(font, QString(c)));
        sum += w;
    }
    return sum <= Spare * item.Width;
}

const TemplateRenderer::Design* TemplateRenderer::documentOf(const QString& path)
{
    auto found = m_documents.constFind(path);
    if (found != m_documents.constEnd())
        return found->get();
    auto design = std::make_shared<Design>();
    const TemplateDocument::ReadResult r = design->doc.load(path);
    // A failed load is cached as null, so its message is given once and the file is not read again
    // by this renderer.
    if (r.status != TemplateDocument::ReadStatus::Ok) {
        if (!r.message.isEmpty() && !m_messages.contains(r.message))
            m_messages << r.message;
        design.reset();
    } else {
        const TemplateDocument& doc = design->doc;
        for (TemplateBand b : {TemplateBand::Head, TemplateBand::ItemHead, TemplateBand::Item, TemplateBand::Footer})
            design->bands[size_t(b)] = doc.recordsOn(b);
        // Tokens follow document order, so fieldTokens[i] belongs to fields[i] and
        // barcodeTokens[i] to barcodes[i].
        for (const TemplateText& e : doc.fields)
            design->fieldTokens.push_back(Token::of(e.tag));
        for (const TemplateBarcode& e : doc.barcodes)
            design->barcodeTokens.push_back(Token::of(e.token));
    }
    m_documents.insert(path, design);
    return design.get();
}

bool TemplateRenderer::layoutKey(PreviewContext& context)
{
    // The data source is made on the first key, from that key's database.
    if (!m_source)
        m_source = std::make_unique<TemplateDataSource>(context.db);
    PreviewPageState& s = context.state;
    const Design* design = documentOf(s.templateFile);
    // A template that fails to load skips the key without failing it; its message waits in
    // batchMessages.
    if (!design)
        return true;
    const TemplateDocument* doc = &design->doc;
    s.TemplateWidth = doc->band(TemplateBand::Head).width;
    s.HeadHeight = doc->band(TemplateBand::Head).height;
    s.ItemHeadHeight = doc->band(TemplateBand::ItemHead).height;
    s.ItemHeight = doc->band(TemplateBand::Item).height;
    s.FooterHeight = doc->band(TemplateBand::Footer).height;
    s.TotalWeight = 0;
    Pass pass(*this, context, *design);
    if (TemplateDocument::isLabelKind(m_kind))
        return pass.labelPage();
    return pass.document();
}

// Hands over the collected messages and leaves the list empty.
QStringList TemplateRenderer::batchMessages()
{
    QStringList out;
    out.swap(m_messages);
    return out;
}

QString TemplateRenderer::FormatValue(const QVariant& value, const QString& format, const NumberFormats& formats)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Price and amount formats apply only to numeric values; other values fall through to the
    // generic rules.
    if (format == QLatin1String("DecimalPrice") && IsNumeric(value))
        return LayoutText::price(value, formats);
    if (format == QLatin1String("DecimalExt") && IsNumeric(value))
        return LayoutText::amount(value, formats);
    // Long Date uses the default locale's long format; text that is no ISO date falls through to
    // figure.
    if (format == QLatin1String("Long Date") || format == QLatin1String("Short Date")) {
        const QDate date = dateOf(value);
        if (date.isValid())
            return format == QLatin1String("Long Date") ? QLocale().toString(date, QLocale::LongFormat)
                                                        : LayoutText::asDay(date);
    }
    // Dates without a date format still print as dates.
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return LayoutText::asDate(value);
    return LayoutText::figure(value);
}
