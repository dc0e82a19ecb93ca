/*
 * Turns layout calls into display-list items for the preview. Text, lines and the logo are each
 * shifted by the page state's left and top margins and stamped with the current BuildPage, so a
 * block moves to a new page only after nextPage(). Fonts come from the settings snapshot and are
 * measured through the preview's measurer. The page helpers build on each other: fitTotals() calls
 * nextTotalsPage(), which advances both page counters and then writes the header through
 * pageHeader(), pageLine() and text().
 */
#include "printing/layouts/layoutcontext.h"

double LayoutContext::check(int index) const
{
    // A missing Check key is converted as the text "0", which is the default that callers
    // comparing with 0 rely on.
    return LayoutSettings::toSwitch(m_settings.value(LayoutSettings::checkKey(index), QStringLiteral("0")));
}

LayoutFont LayoutContext::font(int n, std::optional<bool> bold) const
{
    LayoutFont f = m_settings.font(n);
    // Only an engaged optional overrides, so font(n) keeps the group's weight while font(n, false)
    // forces it off.
    if (bold)
        f.bold = *bold;
    return f;
}

void LayoutContext::text(const LayoutFont& font, double x, double y, int align, const QString& text) const
{
    TextItem item;
    item.FontName = font.name;
    item.FontSize = float(font.size);
    item.Bold = font.bold;
    item.Italic = font.italic;
    item.Strikethru = font.strikethru;
    item.Underline = font.underline;
    item.ForeColor = int32_t(font.color);
    // The margins are added when the call is made, so a later margin change does not move items
    // already in the list.
    item.Left = float(state().LeftMargin + x);
    item.Top = float(state().TopMargin + y);
    item.Align = int16_t(align);
    item.Kind = 1;
    item.Text = text;
    item.Page = state().BuildPage;
    m_preview.list.addText(item);
}

namespace {

// Shared by line() and moveLine(), so a moved line gets the same margin shift and the current
// BuildPage rather than the page it was first added on.
LineItem lineAt(const PreviewPageState& state, double x1, double y1, double x2, double y2, double drawWidth)
{
    LineItem item;
    item.X1 = float(state.LeftMargin + x1);
    item.Y1 = float(state.TopMargin + y1);
    item.X2 = float(state.LeftMargin + x2);
    item.Y2 = float(state.TopMargin + y2);
    item.DrawWidth = float(drawWidth);
    item.Page = state.BuildPage;
    return item;
}

}

int LayoutContext::line(double x1, double y1, double x2, double y2, double drawWidth) const
{
    return m_preview.list.addLine(lineAt(state(), x1, y1, x2, y2, drawWidth));
}

void LayoutContext::moveLine(int index, double x1, double y1, double x2, double y2, double drawWidth) const
{
    // Replaces the item in place and keeps its list position; the index must come from an earlier
    // line() on the same list.
    m_preview.list.replaceLine(index, lineAt(state(), x1, y1, x2, y2, drawWidth));
}

void LayoutContext::logo(double x, double y, double width, double height) const
{
    PictureItem item;
    item.Left = float(state().LeftMargin + x);
    item.Top = float(state().TopMargin + y);
    item.Width = float(width);
    item.Height = float(height);
    item.Picture = m_preview.logo;
    item.Page = state().BuildPage;
    m_preview.list.addPicture(item);
}

QFont LayoutContext::qfont(const LayoutFont& font)
{
    return TextMeasurer::font(font.name, font.size, font.bold);
}

double LayoutContext::width(const LayoutFont& font, const QString& text) const
{
    return m_preview.measurer.width(qfont(font), text);
}

double LayoutContext::letterHeight(const LayoutFont& font, double failed) const
{
    const double h = m_preview.measurer.lineHeight(qfont(font));
    // A zero or negative height counts as unmeasurable; addPaymentLines passes 0, so its row
    // height then falls back to 100.
    return h > 0 ? h : failed;
}

void LayoutContext::nextPage() const
{
    // BuildPage picks the page that items land on, and DocPage is the number the page header
    // prints.
    state().BuildPage += 1;
    state().DocPage += 1;
}

void LayoutContext::pageHeader(const LayoutFont& face, quint32 color) const
{
    // When the title is "Payment" and DocNumber is 17, the lead becomes "Payment # 17", and
    // pageLine() appends the page number.
    pageLine(face, color, QStringLiteral("%1 # %2").arg(title(), state().DocNumber));
}

void LayoutContext::pageLine(const LayoutFont& face, quint32 color, const QString& lead) const
{
    LayoutFont f;
    f.name = face.name;
    f.italic = face.italic;
    // Only the face and italic are copied; the size is fixed at 8 and the other styles stay as a
    // default LayoutFont has them. The text is right-aligned at x 9600, the right end of the
    // layouts' rules.
    f.size = 8;
    f.color = color;
    // Joined, not formatted: a caption may hold "%".
    text(f, 9600, 0, 1, lead + QStringLiteral("      Page  ") + QString::number(state().DocPage));
}

void LayoutContext::nextTotalsPage() const
{
    nextPage();
    // The face and italic come from font group 3, and the colour comes from group 4.
    pageHeader(font(3), font(4).color);
}

void LayoutContext::fitTotals(double height) const
{
    PreviewPageState& s = state();
    // Example: CursorY 10000, height 2000, TopMargin 1000 and a limit of 13000 give 13000 >=
    // 13000, so a block that fits exactly still moves to the next page.
    if (s.CursorY + height + s.TopMargin >= s.PageHeight - s.BottomMargin) {
        nextTotalsPage();
        // On the new page the block starts at offset 300, below the header written at offset 0.
        s.CursorY = 300;
    }
}
