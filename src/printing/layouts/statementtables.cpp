#include "printing/layouts/statementtables.h"
#include "app/db/database.h"
#include "printing/layouts/layoutcontext.h"
#include "printing/layouts/layouttext.h"
#include <functional>

namespace {

constexpr double tableRight = 9750;
constexpr double notesWidth = 2700;

struct Head {
    double x;
    int align;
    int key;      // Label index
    int hiddenBy; // Check index that empties the column, or -1
};

enum Column { Date, Number, Notes, Total, Paid, Last };

struct Table {
    Head heads[6];
    const char* number;
    const char* notes;
    const char* paid;
    bool depositLast;    // the last column holds Deposit, else Total less paid
    double restXNoNumber; // x of a wrapped note's rest when the number column is hidden
};

constexpr Table documents{{{100, 0, 30, -1}, {2200, 1, 31, 0}, {2550, 0, 32, 4}, {5260, 0, 33, -1},
                           {6750, 0, 34, 1}, {8200, 0, 35, 2}},
                          "InvNomer", "Notes", "Paid", false, 75};
constexpr Table payments{{{100, 0, 20, -1}, {1350, 0, 21, 3}, {2550, 0, 22, 8}, {5260, 0, 23, -1},
                          {6750, 0, 24, 9}, {8200, 0, 25, 10}},
                         "PaymentNomer", "Comments", "PaidAmount", true, 2500};

// Value x of each column; amounts end at theirs.
constexpr double valueX[] = {0, 1300, 2500, 6500, 8000, 9500};

struct Divider {
    double x;
    int column; // the column whose switch governs it, or -1
};

constexpr Divider dividers[] = {{1250, -1}, {2450, Number}, {5160, Notes}, {6600, -1}, {8100, Paid}};

int switchOf(const Table& t, int column)
{
    return column < 0 ? -1 : t.heads[column].hiddenBy;
}

bool hidden(const LayoutContext& layout, const Table& t, int column)
{
    const int sw = switchOf(t, column);
    return sw >= 0 && layout.checkOn(sw);
}

void addHeads(const LayoutContext& layout, const Table& t, double y, const LayoutFont& font, bool trimDate)
{
    for (int c = Date; c <= Last; ++c) {
        const Head& head = t.heads[c];
        QString text;
        if (!hidden(layout, t, c)) {
            text = layout.settings().caption(head.key);
            if (c == Date && trimDate)
                text = text.trimmed();
        }
        layout.text(font, head.x, y, head.align, text);
    }
}

// Dividers from y1 to y2; one whose switch is on keeps its place at zero length.
void addDividers(const LayoutContext& layout, const Table& t, double y1, double y2, double drawWidth,
                 bool skipFirst = false)
{
    for (const Divider& d : dividers) {
        if (skipFirst && d.x == dividers[0].x)
            continue;
        const int sw = switchOf(t, d.column);
        const bool collapsed = sw >= 0 && layout.checkOn(sw);
        layout.line(d.x, y1, d.x, collapsed ? y1 : y2, drawWidth);
    }
}

// The head row of a continuation page or of the payments table, between rules.
void addHeadBand(const LayoutContext& layout, const Table& t, double y, bool pageLine)
{
    const LayoutFont font3 = layout.settings().font(3);
    addHeads(layout, t, y, font3, true);
    if (pageLine) {
        layout.state().DocPage += 1;
        layout.pageLine(font3, font3.color, QString());
    }
    layout.line(0, y - 50, tableRight, y - 50, 2);
    layout.line(0, y + 350, tableRight, y + 350, 2);
    addDividers(layout, t, y - 50, y + 350, 2);
    layout.state().CursorY = float(y + 350);
}

double amountOf(const QVariant& value)
{
    return value.isNull() ? 0 : value.toDouble();
}

// A statement lists days: a time of day stored with a date is not printed.
QString dateText(const QVariant& value)
{
    return LayoutText::blankToSpace(value) == QLatin1String(" ") ? QStringLiteral(" ") : LayoutText::asDay(value);
}

// A note printed in a cell of one line: line breaks count as blanks.
QString notesText(const QVariant& value)
{
    QString text = LayoutText::blankToSpace(value);
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text.trimmed();
}

// A notes cell too wide for its column: the first line up to the last ";"
// or blank (not one before "#") within the characters that fit, and the rest.
// Without such a place the whole note goes to the second line.
std::pair<QString, QString> cutNotes(const QString& text, double width)
{
    const qsizetype size = text.size();
    const qsizetype fit = qsizetype(double(size) * notesWidth / width);
    for (qsizetype p = std::min(fit, size); p >= 1; --p) {
        const QChar c = text[p - 1];
        const bool blank = c == QLatin1Char(' ') && !(p < size && text[p] == QLatin1Char('#'));
        if (c == QLatin1Char(';') || blank)
            return {text.left(p), text.mid(p)};
    }
    return {QString(), text};
}

void addRows(const LayoutContext& layout, const Table& t, const std::vector<QSqlRecord>& rows, double startY,
             const std::function<void()>& newPage)
{
    PreviewPageState& state = layout.state();
    const LayoutFont font = layout.settings().font(6);
    const double h = layout.letterHeight(font, 0) + 100;
    const bool noNumber = hidden(layout, t, Number);
    const bool noNotes = hidden(layout, t, Notes);
    const bool noPaid = hidden(layout, t, Paid);
    const bool noLast = hidden(layout, t, Last);
    const double ruleEnd = layout.checkOn(6) ? 0 : tableRight;
    const bool rowDividers = layout.check(5) == 0;
    const auto money = [](double v) { return LayoutText::amount(Database::round4(v)); };

    double y = startY;
    int k = 0;
    double totalSum = 0, paidSum = 0, lastSum = 0;
    for (const QSqlRecord& row : rows) {
        if (y + 50 + (k + 2) * h + state.TopMargin >= state.PageHeight - state.BottomMargin) {
            state.BuildPage += 1;
            newPage();
            y = state.CursorY;
            k = 0;
        }
        // A Null amount counts 0, as a Null paid sum does.
        const double total = amountOf(row.value(QStringLiteral("Total")));
        const double paid = amountOf(row.value(QString::fromLatin1(t.paid)));
        const double last = t.depositLast ? amountOf(row.value(QStringLiteral("Deposit"))) : total - paid;
        const QString notes = noNotes ? QString() : notesText(row.value(QString::fromLatin1(t.notes)));
        const double notesWide = layout.width(font, notes);
        const bool wrapped = notesWide > notesWidth;
        const auto [first, rest] = wrapped ? cutNotes(notes, notesWide) : std::pair{notes, QString()};

        const double top = y + 50 + k * h;
        layout.text(font, valueX[Date], top, 0, dateText(row.value(QStringLiteral("Date"))));
        layout.text(font, valueX[Number], top, 0,
                    noNumber ? QString() : LayoutText::blankToSpace(row.value(QString::fromLatin1(t.number))));
        layout.text(font, valueX[Notes], top, 0, first);
        layout.text(font, valueX[Total], top, 1, money(total));
        layout.text(font, valueX[Paid], top, 1, noPaid ? QString() : money(paid));
        layout.text(font, valueX[Last], top, 1, noLast ? QString() : money(last));
        const int lines = wrapped ? 2 : 1;
        if (wrapped)
            layout.text(font, noNumber ? t.restXNoNumber : valueX[Notes], y + 50 + (k + 1) * h, 0, rest);
        layout.line(0, y + (k + lines) * h, ruleEnd, y + (k + lines) * h, 1);
        if (rowDividers)
            addDividers(layout, t, y + k * h, y + (k + lines) * h, 1, wrapped);
        k += lines;
        totalSum += total;
        paidSum += paid;
        lastSum += last;
    }

    state.CursorY = float(y + (k + 1) * h + 400);
    LayoutFont bold = font;
    bold.bold = true;
    const double top = y + 50 + k * h;
    layout.text(bold, 1500, top, 0, QStringLiteral("Total"));
    layout.text(bold, valueX[Total], top, 1, money(totalSum));
    layout.text(bold, valueX[Paid], top, 1, noPaid ? QString() : money(paidSum));
    // Under Deposit stands the sum of the deposits, not the total less the paid sum.
    layout.text(bold, valueX[Last], top, 1, noLast ? QString() : money(t.depositLast ? lastSum : totalSum - paidSum));
}

}

void StatementTables::addFirstInvoiceHeads(const LayoutContext& layout)
{
    LayoutFont font3 = layout.settings().font(3);
    font3.bold = true;
    addHeads(layout, documents, 3450, font3, false);
    for (const Divider& d : dividers) {
        const int sw = switchOf(documents, d.column);
        if (sw < 0 || layout.check(sw) == 0)
            layout.line(d.x, 3400, d.x, 3800, 2);
    }
}

void StatementTables::addStatementInvoiceLines(const LayoutContext& layout, const std::vector<QSqlRecord>& rows)
{
    addRows(layout, documents, rows, layout.state().CursorY, [&] { addStatementInvoiceHeads(layout); });
}

void StatementTables::addStatementInvoiceHeads(const LayoutContext& layout)
{
    // The band runs from 250 to 650, the heads' text at 300.
    addHeadBand(layout, documents, 300, true);
}

void StatementTables::addStatementPaymentLines(const LayoutContext& layout, const std::vector<QSqlRecord>& rows)
{
    addStatementPaymentHeads(layout, layout.state().CursorY);
    addRows(layout, payments, rows, layout.state().CursorY, [&] { addStatementPaymentHeads(layout, 0); });
}

void StatementTables::addStatementPaymentHeads(const LayoutContext& layout, double y)
{
    const bool opensPage = y < 300;
    addHeadBand(layout, payments, opensPage ? 350 : y, opensPage);
}
