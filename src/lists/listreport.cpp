/*
 * Lays out a printed list in twips: the columns go left to right with a 100-twip gap, and their
 * common right edge sizes the title, the page number and every rule. width() and build() step
 * through the columns the same way, so a column's left edge in build() is the sum of the earlier
 * widths and gaps.
 */
#include "lists/listreport.h"

namespace {
constexpr double kGap = 100;
}

double ListReport::width(const QList<ListReportColumn>& columns)
{
    double right = 0;
    for (const ListReportColumn& c : columns)
        right += c.width + kGap;
    // The gap after the last column is dropped: widths 1800 and 4200 give 1800 + 100 + 4200 =
    // 6100; no columns give 0.
    return right > 0 ? right - kGap : 0;
}

ReportDefinition ListReport::build(const QString& title, const QList<ListReportColumn>& columns)
{
    using B = ReportBandKind;
    ReportDefinition d;
    d.caption = title;
    // A narrow list still spans at least 7200 twips, so the title, "Page" and the page number keep
    // their room.
    const double right = std::max(width(columns), 7200.0);

    d.band(B::ReportHeader).height = 600;
    ReportBox& heading = d.addLabel(B::ReportHeader, QStringLiteral("Label1"), title, 0, 0, right);
    heading.font.size = 14.4;
    heading.font.bold = true;

    d.band(B::PageHeader).height = 690;
    d.addLabel(B::PageHeader, QStringLiteral("Label2"), QStringLiteral("Page"), right - 1200, 0, 600);
    // The page number takes the last 600 twips, right aligned, with "Page" in the 600 before it.
    d.addLabel(B::PageHeader, QStringLiteral("Label3"), QStringLiteral("%p"), right - 600, 0, 600, 1);
    d.addLine(B::PageHeader, QStringLiteral("Line1"), 0, 270, right);
    d.addLine(B::PageHeader, QStringLiteral("Line2"), 0, 630, right);

    d.band(B::Detail).height = 291;
    d.band(B::PageFooter).height = 135;
    d.addLine(B::PageFooter, QStringLiteral("Line4"), 0, 60, right);
    d.band(B::ReportFooter).height = 600;
    d.addLine(B::ReportFooter, QStringLiteral("Line3"), 0, 60, right);

    bool sums = false;
    double left = 0;
    for (const ListReportColumn& c : columns) {
        ReportBox& header = d.addLabel(B::PageHeader, c.headerName, c.header, left, 345, c.width, c.align);
        header.font.bold = true;
        ReportBox& box = d.addField(B::Detail, c.boxName, c.field, left, 0, c.width, c.align, c.numberFormat);
        box.dateFormat = c.dateFormat;
        if (!c.sumName.isEmpty()) {
            ReportBox& sum = d.addSum(B::ReportFooter, c.sumName, c.field, left, 180, c.width, c.numberFormat);
            sum.font.bold = true;
            sums = true;
        }
        left += c.width + kGap;
    }
    // "Total:" appears only when at least one column got a sum box, at the sums' height of 180.
    if (sums)
        d.addLabel(B::ReportFooter, QStringLiteral("Label4"), QStringLiteral("Total:"), 0, 180, 1000).font.bold = true;
    return d;
}
