/*
 * Builds the definition that column reports start from and then fits it to the chosen columns.
 * design() lays out one set of bands and boxes, with a grouped variant that adds group header and
 * footer bands, subtotal boxes and a rule; rptCommon and rptCommon2 pick the variant. setupColumn
 * has to run for columns 1, 2, ... in order, because each column is placed after the one before
 * it. setupTotal reads a column already set up, and finish, run last, stretches the rules to the
 * last used column and hides the unused boxes.
 */
#include "reports/reportlayout.h"
#include "app/util/numberformats.h"
#include "app/db/connection.h"
#include <cmath>

namespace {

using B = ReportBandKind;

// The bold 8.4-point font shared by the column headers, the group captions and the total captions.
ReportFont bold84()
{
    ReportFont f;
    f.size = 8.4;
    f.bold = true;
    return f;
}

// Both layouts from one design; where their places differ the flat one's comes first.
ReportDefinition design(bool grouped)
{
    // pick(flat, grouped): the report header, for one, is 795 high flat and 825 grouped.
    const auto pick = [grouped](double flat, double group) { return grouped ? group : flat; };
    ReportDefinition d;
    d.band(B::ReportHeader).height = pick(795, 825);
    ReportBox& title = d.addLabel(B::ReportHeader, QStringLiteral("lblHeaderReport"), {}, 0, 0, pick(5535, 5610));
    title.height = 450;
    title.font.size = 14.4;
    title.font.bold = true;
    d.addLabel(B::ReportHeader, QStringLiteral("LblDate"), QStringLiteral("%d"), pick(5760, 5790), 60, 1440);
    d.addLabel(B::ReportHeader, QStringLiteral("lblFilter"), QStringLiteral("Report Filter:"), pick(75, 0),
               pick(525, 540), 1305)
        .visible = false;
    d.addLabel(B::ReportHeader, QStringLiteral("lblReportFilter"), {}, pick(1575, 1485), pick(510, 525), 5730)
        .visible = false;

    d.band(B::PageHeader).height = 789;
    d.band(B::Detail).height = 291;
    // Every slot from 1 to Columns gets a header label and a detail field 1100 apart; the last
    // slot's field starts hidden, and label 1 sits at 30 instead of 0.
    for (int k = 1; k <= ReportLayout::Columns; ++k) {
        // Design places only; the print command places the columns it uses.
        const double left = (k - 1) * 1100;
        d.addLabel(B::PageHeader, ReportLayout::label(k), {}, k == 1 ? 30 : left, 405, 1000, 2).font = bold84();
        d.addField(B::Detail, ReportLayout::text(k), {}, left, 0, 1000).visible = k < ReportLayout::Columns;
    }
    d.addLine(B::PageHeader, QStringLiteral("Line1"), 15, 330, 7110);
    d.addLine(B::PageHeader, QStringLiteral("Line2"), 15, 690, 7110);
    d.addLabel(B::PageHeader, QStringLiteral("lblPage"), QStringLiteral("Page"), pick(5565, 5550), pick(30, 45), 750);
    d.addLabel(B::PageHeader, QStringLiteral("lblPageNom"), QStringLiteral("%p"), 6390, 30, 495);

    // Only the grouped design has txtGroup, lblGroup, the subtotal boxes, lblSubTotal and Line3;
    // setupGroup needs that design, while setupTotal and finish look these names up and skip them
    // when absent.
    if (grouped) {
        d.band(B::GroupHeader).height = 345;
        d.addLabel(B::GroupHeader, QStringLiteral("lblGroup"), QStringLiteral("Location"), 120, 60, 2070).font = bold84();
        d.addField(B::GroupHeader, QStringLiteral("txtGroup"), {}, 2325, 75, 2250).font = bold84();

        d.band(B::GroupFooter).height = 435;
        for (int t = 1; t <= ReportLayout::Totals; ++t)
            d.addSum(B::GroupFooter, ReportLayout::subTotal(t), {}, 0, 135, 1000).visible = false;
        ReportBox& label = d.addLabel(B::GroupFooter, QStringLiteral("lblSubTotal"), QStringLiteral("Sub Total:"), 75,
                                      135, 1200);
        label.visible = false;
        label.font = bold84();
        d.addLine(B::GroupFooter, QStringLiteral("Line3"), 510, 60, 5250);
    }

    d.band(B::PageFooter).height = pick(135, 30);

    d.band(B::ReportFooter).height = pick(885, 882);
    for (int t = 1; t <= ReportLayout::Totals; ++t)
        d.addSum(B::ReportFooter, ReportLayout::total(t), {}, 0, 150, 1000).visible = false;
    ReportBox& label = d.addLabel(B::ReportFooter, QStringLiteral("lblTotal"), QStringLiteral("Total"), 270, 150, 1000);
    label.visible = false;
    label.font = bold84();
    d.addLine(B::ReportFooter, QStringLiteral("Line4"), 30, 75, 6960);
    d.addLabel(B::ReportFooter, QStringLiteral("lblComment"), {}, pick(120, 180), pick(570, 615), pick(6795, 6990));
    return d;
}

// An empty price or amount format falls back to Connection::NumberFormat(2).
QString orDefault(const QString& format)
{
    return format.isEmpty() ? Connection::NumberFormat(2) : format;
}

// Dates as dates, whatever form the engine hands them in.
QString dateFormat(const ReportColumn& column)
{
    return column.isDate() ? ReportBox::shortDate() : QString();
}

}

ReportDefinition ReportLayout::rptCommon()
{
    return design(true);
}

ReportDefinition ReportLayout::rptCommon2()
{
    return design(false);
}

ReportFont ReportLayout::font(const QFont& font)
{
    ReportFont f;
    f.face = font.family();
    f.size = font.pointSizeF();
    f.bold = font.bold();
    f.italic = font.italic();
    f.underline = font.underline();
    f.strikeout = font.strikeOut();
    return f;
}

// Font size times characters times 13: a 10-character column at 8.4 points gives 1092, while one
// character at 7.5 points gives 97.5, which rounds to 98.
double ReportLayout::columnWidth(const ReportDefinition& report, int n, int characters)
{
    // The default rounding mode takes halves to the even neighbour.
    return std::nearbyint(report.box(text(n))->font.size * characters * 13);
}

// Num prints up to four decimals; Num2 picks the price format when the field contains Price, or
// Cost without Val, case-sensitively, so YourCost and UnitPrice are prices while CostValue and
// Total are amounts. Text and date columns get no number format.
QString ReportLayout::numberFormat(const ReportColumn& column, const NumberFormats& formats)
{
    switch (column.type) {
    case ReportColumnType::Num:
        return QStringLiteral("#0.####");
    case ReportColumnType::Num2: {
        const QString& f = column.field;
        const bool price = f.contains(QLatin1String("Price"))
                        || (f.contains(QLatin1String("Cost")) && !f.contains(QLatin1String("Val")));
        return orDefault(price ? formats.price : formats.amount);
    }
    default:
        return {};
    }
}

void ReportLayout::setupColumn(ReportDefinition& report, int n, const ReportColumn& column, const QFont& dataFont,
                               const QFont& headerFont, const NumberFormats& formats)
{
    ReportBox& box = *report.box(text(n));
    box.field = column.field;
    // The width uses the font the box has before the data font is assigned two lines down.
    box.width = columnWidth(report, n, column.width);
    // Numbers and dates get align 1, Str2 text 2, other text 0.
    box.align = column.isNumber() || column.isDate() ? 1 : column.type == ReportColumnType::Str2 ? 2 : 0;
    box.font = font(dataFont);
    box.numberFormat = numberFormat(column, formats);
    box.dateFormat = dateFormat(column);
    box.visible = true;

    ReportBox& header = *report.box(label(n));
    header.align = 2;
    header.caption = column.caption;
    header.width = box.width;
    header.font = font(headerFont);
    header.visible = true;
    // Column 1 keeps its design place; column n takes column 1's top and starts Gap past column
    // n-1's right edge, so left 0 and width 1092 put column 2 at 1092 + Gap.
    if (n > 1) {
        const ReportBox& before = *report.box(text(n - 1));
        box.top = report.box(text(1))->top;
        box.left = before.left + before.width + Gap;
        header.left = box.left;
        header.top = report.box(label(1))->top;
    }
}

// Call after setupColumn for column n: each sum copies that column's left, width and number format
// and takes its caption's top. The subtotal is placed only when the grouped design supplies its
// box and lblSubTotal.
void ReportLayout::setupTotal(ReportDefinition& report, int n, int t, const QString& field, const QFont& totalsFont)
{
    const ReportBox& column = *report.box(text(n));
    const auto place = [&](const QString& name, const QString& labelName) {
        ReportBox* sum = report.box(name);
        ReportBox* caption = report.box(labelName);
        if (!sum || !caption)
            return;
        sum->field = field;
        sum->visible = true;
        sum->top = caption->top;
        sum->left = column.left;
        sum->width = column.width;
        sum->numberFormat = column.numberFormat;
        sum->font = font(totalsFont);
        caption->visible = true;
        caption->font = sum->font;
    };
    place(total(t), QStringLiteral("lblTotal"));
    place(subTotal(t), QStringLiteral("lblSubTotal"));
}

void ReportLayout::setupGroup(ReportDefinition& report, const ReportColumn& column, const QFont& groupFont)
{
    ReportBox& value = *report.box(QStringLiteral("txtGroup"));
    ReportBox& caption = *report.box(QStringLiteral("lblGroup"));
    // The font is set first because both widths below scale with its size.
    value.font = caption.font = font(groupFont);
    value.field = column.field;
    value.dateFormat = dateFormat(column);
    value.width = 250 * value.font.size;
    caption.caption = column.caption + QStringLiteral(": ");
    // A caption of "Location: " has 10 characters, so at 8.4 points it is 15 * 10 * 8.4 = 1260
    // wide, and the value starts at 120 + 1260 + Gap.
    caption.width = 15 * caption.caption.size() * caption.font.size;
    value.left = caption.left + caption.width + Gap;
}

double ReportLayout::rightEdge(const ReportDefinition& report, int n)
{
    const ReportBox& box = *report.box(text(n));
    return box.left + box.width;
}

void ReportLayout::finish(ReportDefinition& report, int columns, int totals)
{
    const ReportBox& last = *report.box(label(columns));
    // The rules end Gap past the last used header label.
    const double edge = last.left + last.width + Gap;
    report.line(QStringLiteral("Line1"))->width = edge;
    report.line(QStringLiteral("Line2"))->width = edge;
    // Line3 and Line4 start further right, so their width is shortened by their own left to end at
    // the same edge; Line3 exists only in the grouped design.
    for (const char* name : {"Line3", "Line4"})
        if (ReportLine* line = report.line(QString::fromLatin1(name)))
            line->width = edge - line->left;
    // Slots after the used column and total counts are hidden, so only the boxes set up for this
    // report print.
    for (int k = columns + 1; k <= Columns; ++k) {
        report.box(text(k))->visible = false;
        report.box(label(k))->visible = false;
    }
    for (int k = totals + 1; k <= Totals; ++k)
        for (const QString& name : {total(k), subTotal(k)})
            if (ReportBox* box = report.box(name))
                box->visible = false;
}
