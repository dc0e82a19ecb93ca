#pragma once
#include "reports/reportdefinition.h"
#include <QList>
#include <QString>

// One column of a printed list: its header, its detail box bound to a field
// of the list's rows, and the sum under it in the report footer when it has
// a sum box's name.
struct ListReportColumn {
    QString headerName;
    QString header;
    QString boxName;
    QString field;
    double width = 0;
    int align = 0; // 0 left, 1 right, 2 centred
    QString numberFormat;
    QString dateFormat;
    QString sumName;
};

// The frame the printed lists share, in Arial: the title in the report
// header, the column headers between two rules in the page header with
// "Page" and the page number, a rule in the page footer, and the report
// footer's rule with "Total:" before the sums. The columns stand side by
// side, 100 twips apart, in the order given.
class ListReport {
public:
    static ReportDefinition build(const QString& title, const QList<ListReportColumn>& columns);
    // The right edge of the last column, in twips from the left margin.
    static double width(const QList<ListReportColumn>& columns);
};
