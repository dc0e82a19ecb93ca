#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What a report column is to the rows, the query and the printed layout.
enum class ReportColumnType { Null, Str, Str2, Num, Num2, Date };

// One entry of a kind's column table. Entry 0 of every table is "Nothing".
struct ReportColumn {
    QString caption;
    QString field;   // the view's column; the only column names that reach SQL
    ReportColumnType type = ReportColumnType::Null;
    int width = 0;   // characters

    bool isText() const { return type == ReportColumnType::Str || type == ReportColumnType::Str2; }
    bool isNumber() const { return type == ReportColumnType::Num || type == ReportColumnType::Num2; }
    bool isDate() const { return type == ReportColumnType::Date; }
};

// One of the seventeen report kinds: the list text (also its section in
// InvReport.ini), the printed title, the view it reads, its column table
// and the numeric column the layout binds unused boxes to. Constant data: the
// only source of view and column names the report queries use.
struct ReportKind {
    QString listText;
    QString title;
    QString view;
    QList<ReportColumn> columns;   // entry 0 "Nothing", then the kind's columns
    int placeholder = 0;

    // The kinds in list order; without the two payment kinds when asked.
    static const QList<ReportKind>& all();
    static QStringList listTexts(bool hidePayment);
    // Exact match on the list text; nullptr for another text.
    static const ReportKind* find(const QString& listText);
    // The list texts of the two kinds HidePayment leaves out.
    static bool isPaymentKind(const QString& listText);

    // The operators a column of that type offers; none for "Nothing".
    static QStringList operators(ReportColumnType type);
};
