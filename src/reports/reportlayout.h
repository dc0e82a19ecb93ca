#pragma once
#include "reports/reportdefinition.h"
#include "reports/reportkind.h"
#include <QFont>

struct NumberFormats;

// The report wizard's two layouts, grouped (rptCommon) and flat
// (rptCommon2), and what the print command does to a fresh copy of them:
// a column per shown row, with its header and format, a total under a
// summed number, and the group header's binding.
class ReportLayout {
public:
    // Boxes Text1 ... Text13 and Label1 ... Label13; totals Total1 ... Total12
    // (and SubTotal1 ... in the grouped layout).
    static constexpr int Columns = 13;
    static constexpr int Totals = 12;
    // Twips between two columns.
    static constexpr int Gap = 100;

    static ReportDefinition rptCommon();
    static ReportDefinition rptCommon2();

    static ReportFont font(const QFont& font);

    // A column's width in twips: the layout font's size of Text n times the
    // characters times 13, halves to the even neighbour.
    static double columnWidth(const ReportDefinition& report, int n, int characters);
    // The number format of a column: the price format given for a "num2"
    // field whose name holds "Price", or "Cost" without "Val", else its
    // amount format; "#0.####" for "num"; none for the others.
    static QString numberFormat(const ReportColumn& column, const NumberFormats& formats);
    // Places column n (1 ...) after column n - 1, in the data and header fonts.
    static void setupColumn(ReportDefinition& report, int n, const ReportColumn& column, const QFont& dataFont,
                            const QFont& headerFont, const NumberFormats& formats);
    // Total t (and, grouped, SubTotal t) under column n, in the totals font.
    static void setupTotal(ReportDefinition& report, int n, int t, const QString& field, const QFont& totalsFont);
    // The group header over the group column, in the group font.
    static void setupGroup(ReportDefinition& report, const ReportColumn& column, const QFont& groupFont);
    // The right edge of detail box Text n.
    static double rightEdge(const ReportDefinition& report, int n);
    // With `columns` columns and `totals` totals placed: the rules to the last
    // header plus 100, the boxes after them hidden.
    static void finish(ReportDefinition& report, int columns, int totals);

    static QString text(int n) { return QStringLiteral("Text%1").arg(n); }
    static QString label(int n) { return QStringLiteral("Label%1").arg(n); }
    static QString total(int t) { return QStringLiteral("Total%1").arg(t); }
    static QString subTotal(int t) { return QStringLiteral("SubTotal%1").arg(t); }
};
