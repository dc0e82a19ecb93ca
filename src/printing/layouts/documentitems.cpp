#include "printing/layouts/documentitems.h"
#include "printing/layouts/documentdatasource.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layouttext.h"
#include "printing/layouts/layoutwrap.h"

namespace {

constexpr double tableRight = 9750;

struct Head {
    double x;
    int key;
    const char* missing;
    int hiddenBy; // Check index that empties it, or -1
};

constexpr Head heads[] = {
    {45, 30, "Product Code:", 0}, {2100, 31, "Description:", -1}, {5595, 32, "Tax:", 1},
    {6285, 33, "Quantity:", -1},  {7410, 34, "Price:", -1},       {8580, 35, "Extention:", 2},
};

struct Divider {
    double x;
    int collapsedBy; // Check index that gives it zero length, or -1
};

constexpr Divider dividers[] = {{1515, 0}, {5550, 1}, {6210, -1}, {7245, -1}, {8490, 2}};

// Blanks only: a line break at the end of a description still makes a row.
QString trimBlanks(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == QLatin1Char(' '))
        ++from;
    while (to > from && text[to - 1] == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

QString descriptionOf(const LayoutContext& layout, const QSqlRecord& row, bool serialized)
{
    QString text = trimBlanks(LayoutText::asText(row.value(serialized ? "DescriptionS" : "Description")));
    if (layout.checkOn(10)) {
        const QString comments = layout.source().productComments(LayoutText::asText(row.value("ProductCode")));
        if (!comments.trimmed().isEmpty())
            text = comments;
    }
    return text;
}

}

void DocumentItems::addHeads(const LayoutContext& layout, double y, bool trimCode)
{
    const LayoutFont font = layout.settings().font(3);
    for (const Head& head : heads) {
        QString text;
        if (head.hiddenBy < 0 || !layout.checkOn(head.hiddenBy)) {
            text = layout.caption(head.key, QString::fromLatin1(head.missing));
            if (trimCode && head.key == 30)
                text = text.trimmed();
        }
        layout.text(font, head.x, y, 0, text);
    }
}

void DocumentItems::addDividers(const LayoutContext& layout, double y1, double y2, double drawWidth)
{
    for (const Divider& d : dividers) {
        const bool collapsed = d.collapsedBy >= 0 && layout.checkOn(d.collapsedBy);
        layout.line(d.x, y1, d.x, collapsed ? y1 : y2, drawWidth);
    }
}

void DocumentItems::addItemColumnHeads(const LayoutContext& layout)
{
    PreviewPageState& state = layout.state();
    addHeads(layout, 300, true);
    state.DocPage += 1;
    const LayoutFont font3 = layout.settings().font(3);
    layout.pageHeader(font3, font3.color);
    layout.line(0, 250, tableRight, 250, 2);
    layout.line(0, 650, tableRight, 650, 2);
    addDividers(layout, 250, 650, 2);
    state.CursorY = 650;
}

void DocumentItems::addItemLines(const LayoutContext& layout, const QString& number, bool serialized)
{
    const std::vector<QSqlRecord> rows = layout.source().lines(layout.kind(), number);
    if (rows.empty())
        return;
    PreviewPageState& state = layout.state();
    const LayoutFont font = layout.settings().font(6);
    const double letter = layout.letterHeight(font, 0);
    const double h = letter > 0 ? letter + 100 : 450;
    const bool noCode = layout.checkOn(0);
    const double descX = noCode ? 75 : 1575;
    const double wrapWidth = noCode ? 5500 : 4000;
    const auto measure = [&](const QString& text) { return layout.width(font, text); };

    double y = state.CursorY;
    int r = 0;
    const auto breakIfFull = [&] {
        if (state.TopMargin + y + 50 + (r + 2) * h >= state.PageHeight - state.BottomMargin) {
            state.BuildPage += 1;
            addItemColumnHeads(layout);
            y = state.CursorY;
            r = 0;
        }
    };
    const auto rowDividers = [&] {
        if (layout.check(5) == 0)
            addDividers(layout, y + r * h, y + (r + 1) * h, 1);
    };
    const auto rowRuleEnd = [&] { return layout.checkOn(6) ? 0.0 : tableRight; };

    for (const QSqlRecord& row : rows) {
        breakIfFull();
        const QString description = descriptionOf(layout, row, serialized);
        const QString marked = LayoutText::markControls(description);
        const bool fits = measure(marked) <= wrapWidth && !marked.contains(QLatin1Char('|'));
        const QStringList pieces =
            fits ? QStringList{description} : LayoutWrap::description(marked, wrapWidth, measure);

        const double top = y + 50 + r * h;
        layout.text(font, 0, top, 0, noCode ? QString() : LayoutText::blankToSpace(row.value("ProductCode")));
        layout.text(font, descX, top, 0, pieces.value(0));
        layout.text(font, 5745, top, 0, layout.checkOn(1) ? QString() : LayoutText::asText(row.value("Taxable")));
        layout.text(font, 7200, top, 1, LayoutText::asText(row.value("Quantity")));
        layout.text(font, 8430, top, 1, LayoutText::price(row.value("Price")));
        layout.text(font, tableRight, top, 1, layout.checkOn(2) ? QString() : LayoutText::amount(row.value("Extention")));
        const int rule = layout.line(0, y + (r + 1) * h, rowRuleEnd(), y + (r + 1) * h, 1);
        rowDividers();
        r += 1;

        for (qsizetype i = 1; i < pieces.size(); ++i) {
            breakIfFull();
            layout.text(font, descX, y + 50 + r * h, 0, pieces[i]);
            rowDividers();
            r += 1;
        }
        // A line has one row rule, under its last row.
        if (pieces.size() > 1)
            layout.moveLine(rule, 0, y + r * h, rowRuleEnd(), y + r * h, 1);
    }
    state.CursorY = float(y + r * h);
}
