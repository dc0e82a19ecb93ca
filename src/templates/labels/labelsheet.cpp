/*
 * Lays out and draws the wizard's sheet of identical labels. labels, rows, rowsPerPage and
 * pageCount derive the paging from the quantity, the two-column switch, the margin and the label
 * height. composePage turns a page's rows into outline, text and barcode items of a DisplayList
 * through composeLabel and barsOf, and drawPage hands that list to a PageRenderer. Labels stand
 * from Origin, each one inset plus label size from the last, and rows restart at the top of every
 * page. Descriptions are broken to the label width by SplitLineToWidth, measured in the same font
 * that is drawn.
 */
#include "templates/labels/labelsheet.h"
#include "printing/displaylist.h"
#include "printing/pagerenderer.h"
#include "printing/textmeasurer.h"
#include "templates/barcode/clsbarcode.h"
#include <QRegularExpression>
#include <cmath>
#include <algorithm>

namespace {
// The names the barcode painter knows its guard bars and digits by.
QString typeName(int type)
{
    // Symbologies without a case of their own go to the painter as "OTHER".
    switch (type) {
    case clsBarCode::Ean13: return QStringLiteral("EAN13");
    case clsBarCode::Ean8: return QStringLiteral("EAN8");
    case clsBarCode::UpcA: return QStringLiteral("UPCA");
    case clsBarCode::UpcE: return QStringLiteral("UPCE");
    case clsBarCode::PostNet: return QStringLiteral("POSTNET");
    case clsBarCode::Code128: return QStringLiteral("CODE128");
    case clsBarCode::Code39: return QStringLiteral("CODE39");
    default: return QStringLiteral("OTHER");
    }
}

TextItem textAt(const LayoutFont& font, const QString& text, double left, double top, double width, int page)
{
    TextItem t;
    t.FontName = font.name;
    t.FontSize = float(font.size);
    t.Bold = font.bold;
    t.Italic = font.italic;
    t.Underline = font.underline;
    t.Strikethru = font.strikethru;
    t.ForeColor = int32_t(font.color);
    t.Left = float(left);
    t.Top = float(top);
    t.Width = float(width);
    // One line is font size × 32 twips high, the same step the layout uses for description lines.
    t.Height = float(font.size * 32);
    t.Text = text;
    t.Page = page;
    return t;
}

QFont qfont(const LayoutFont& f)
{
    // Built by TextMeasurer, so the width measured is that of the font drawn.
    return TextMeasurer::font(f.name, f.size, f.bold, f.italic, f.underline, f.strikethru);
}
}

LabelSheet::LabelSheet(const LabelForm& form, const LabelValues& values, const QSizeF& paper)
    : m_form(form), m_values(values), m_paper(paper)
{
}

int LabelSheet::labels() const
{
    // Example: "2.6" gives 3, "-4" gives 0, "5000" gives 1000 and "abc" gives 2.
    const auto q = LabelLayout::number(m_form.quantity);
    // Never more than the wizard lets through, whatever the box says.
    return q ? int(LabelLayout::round(std::clamp(*q, 0.0, double(LabelLayout::MaxQuantity)))) : 2;
}

int LabelSheet::rows() const
{
    const int q = std::max(0, labels());
    // Two columns halve in whole numbers: 5 labels give 2 rows, so 4 labels.
    return m_form.twoColumns ? q / 2 : q;
}

double LabelSheet::inset() const
{
    // Rounded to whole twips: 5 mm is 283.5, which rounds to 284.
    return double(LabelLayout::round(m_values.mbMargin * LabelLayout::TwipsPerMm));
}

int LabelSheet::rowsPerPage() const
{
    // Origin is taken off at the top and at the foot. Example: paper 15000 twips high leaves
    // 13600; a 40 mm label (2268) plus an inset of 284 steps 2552, so 5 rows a page.
    const long usable = LabelLayout::round(m_paper.height() - 2 * Origin);
    const long step = long(inset()) + m_values.mbLHeight;
    return step > 0 && usable > 0 ? int(usable / step) : 0;
}

int LabelSheet::pageCount() const
{
    const int n = rows();
    if (n <= 0)
        return 0;
    const int r = rowsPerPage();
    // When no row fits, one page is still counted, and composePage then adds nothing to it.
    // Example: 12 rows at 5 a page give 3 pages.
    return r <= 0 ? 1 : (n + r - 1) / r;
}

QPointF LabelSheet::labelAt(int row, int column) const
{
    const double c = inset();
    // The row counts within the page, so each page starts again at Origin.
    return {Origin + column * (c + m_values.mbLWidth), Origin + row * (c + m_values.mbLHeight)};
}

void LabelSheet::composePage(int page, DisplayList& list) const
{
    const int r = rowsPerPage();
    if (page < 1 || page > pageCount() || r <= 0)
        return;
    // Example: 12 rows at 5 a page: page 3 starts at row 10 and holds 2.
    const int first = (page - 1) * r;
    const int count = std::min(r, rows() - first);
    const int columns = m_form.twoColumns ? 2 : 1;
    for (int row = 0; row < count; ++row)
        for (int j = 0; j < columns; ++j)
            composeLabel(labelAt(row, j), page, list);
}

void LabelSheet::composeLabel(QPointF at, int page, DisplayList& list) const
{
    const double x = at.x(), y = at.y();
    const double c = inset();
    const double lw = m_values.mbLWidth, lh = m_values.mbLHeight;
    if (!m_form.withoutShape) {
        LineItem box;
        box.X1 = float(x);
        box.Y1 = float(y);
        box.X2 = float(x + lw);
        box.Y2 = float(y + lh);
        box.DrawWidth = 2;
        box.Shape = 1;
        box.Page = page;
        list.addLine(box);
    }
    // Texts start the inset in from the label's corner and are the label width less two insets
    // wide.
    const double top = y + c, left = x + c, inner = lw - 2 * c;
    const double step = m_form.descriptionFont.size * 32;
    int lines = 0;
    const QString description = m_form.description.trimmed();
    if (!m_form.withoutDescription && !description.isEmpty()) {
        // One measurer serves every label and page.
        static const TextMeasurer measurer;
        const QFont font = qfont(m_form.descriptionFont);
        // An address keeps its lines; each is broken to the label's width.
        static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
        // Each paragraph is trimmed once, and a blank one still takes a line, since the loop below
        // runs once for empty text.
        for (QString paragraph : description.split(lineEnd)) {
            paragraph = paragraph.trimmed();
            // Every pass removes at least one character from a non-empty paragraph, so the loop
            // ends.
            do {
                const QString line = SplitLineToWidth(measurer, font, paragraph, inner);
                list.addText(textAt(m_form.descriptionFont, line, left, top + step * lines, inner, page));
                ++lines;
            } while (!paragraph.isEmpty());
        }
    }
    if (!m_form.withoutPrice)
        list.addText(textAt(m_form.priceFont, m_form.price.trimmed(), left, top + step * lines, inner, page));

    // The price line keeps its room when it is not printed. The bars stop a
    // margin short of the label's right edge, never reaching the next label.
    const double top0 = LabelLayout::round(top + step * lines + m_form.priceFont.size * 32);
    // Example: a 3402-twip label with an inset of 284 leaves 3402 − 568 − 200 = 2634, so 40 mm
    // bars (2268) keep their length; a label too narrow for any width gives no bars.
    BarcodeItem bars = barsOf(m_form, m_values, x + c + 200, top0, std::min<double>(m_values.mbBWidth, lw - 2 * c - 200));
    if (bars.Width <= 0)
        return;
    bars.Page = page;
    list.addBarcode(bars);
}

BarcodeItem LabelSheet::barsOf(const LabelForm& form, const LabelValues& values, double left, double top,
                               double width)
{
    BarcodeItem bars;
    bars.Top = float(top);
    bars.Left = float(left);
    bars.Width = float(width);
    bars.Height = float(values.mbBHeight);
    bars.TypeName = typeName(values.TypeOfBarCode);
    // Hidden bars get no modules; the code text is still passed.
    bars.Modules = form.withoutBarCode ? QString() : values.strDataToEncode;
    bars.HumanText = values.pbDataCodeN;
    // "R1" is the text mode passed when the code is left out.
    bars.TextMode = form.withoutCode ? QStringLiteral("R1") : QString();
    const LayoutFont& code = form.codeFont;
    bars.FontName = code.name;
    bars.FontSize = float(code.size);
    bars.Bold = code.bold;
    bars.Italic = code.italic;
    bars.Underline = code.underline;
    bars.Strikethru = code.strikethru;
    bars.SheetPlacement = true;
    return bars;
}

void LabelSheet::drawPage(QPainter& painter, int page, double zoom) const
{
    // The list is built anew on each draw; nothing is kept between pages or zooms.
    DisplayList list;
    composePage(page, list);
    PageRenderer renderer(list);
    renderer.setZoom(zoom);
    renderer.setPageSize(m_paper);
    renderer.drawPage(painter, page);
}

QString LabelSheet::SplitLineToWidth(const TextMeasurer& measurer, const QFont& font, QString& text, double width)
{
    // A text that fits whole is returned, and the caller's string is emptied.
    const double whole = measurer.width(font, text);
    if (whole <= width) {
        QString line = text;
        text.clear();
        return line;
    }
    const qsizetype length = text.size();
    // Assumes evenly wide characters. Example: 40 characters measuring 4000 twips, in a width of
    // 2600, give an estimate of 26.
    const qsizetype estimate = qsizetype(std::floor(width * double(length) / whole));
    qsizetype cut = 0;
    // Searches back from the estimate for a blank, comma or semicolon, and the separator ends the
    // line it closes. Example: a blank at character 20 cuts after it, giving a 20-character line.
    for (qsizetype b = std::min(estimate, length); b >= 1; --b) {
        const QChar ch = text.at(b - 1);
        if (ch == u' ' || ch == u',' || ch == u';') {
            cut = b;
            break;
        }
    }
    // With no separator, the line takes one character fewer than the estimate: 25 in the example.
    if (cut == 0)
        cut = estimate - 1;
    // Room for under two characters still moves on, one character a line.
    cut = std::clamp<qsizetype>(cut, 1, length);
    const QString line = text.left(cut);
    text.remove(0, cut);
    return line;
}
