#pragma once
#include "app/util/dateform.h"
#include "reports/reportrows.h"
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

class Database;

// The criteria rows as a filter over the kind's view, without widgets. Every
// typed value is a bound parameter; the view and column names come only from
// the kind's column table. Text compares without regard to case.
class ReportQuery {
public:
    // SQL with its bound values.
    struct Statement {
        QString sql;
        QVariantList binds;
        bool isEmpty() const { return sql.isEmpty(); }
    };
    // One row's condition and its piece of the filter description; both
    // empty when the row filters nothing.
    struct Condition {
        Statement where;
        QString piece;
    };

    ReportQuery(const ReportRows& rows, const Database& db);

    // The form a date row's value boxes write their days in and are read
    // in: "MM/dd/yyyy" in every locale.
    static DateForm dateForm() { return DateForm(QStringLiteral("MM/dd/yyyy")); }

    // The words that stop a print or an export: a shown value box of a date
    // row holding a text that is neither blank nor a date, the first of them
    // in row order; nothing when every date reads.
    static std::optional<QString> dateRefusal(const ReportRows& rows);

    static Condition rowCondition(const ReportColumn& column, const QString& op, const QString& first,
                                  const QString& second, const Database& db);
    // The ORDER BY expression of a column: Null first, text without regard to case.
    static QString orderExpression(const ReportColumn& column, const Database& db);
    // A column of a grouped read, each value in the spelling its group
    // shows: text groups without regard to case on both engines and shows
    // the spelling first in code-point order among the rows read, so both
    // engines give the same groups.
    static QString groupSpelling(const ReportColumn& column, const Database& db);

    const ReportKind& kind() const { return *m_rows.kind(); }
    // The group row for this print: -1 without one, or when its column is "Nothing".
    int groupRow() const { return m_groupRow; }
    bool grouped() const { return m_groupRow >= 0; }
    const ReportColumn* groupColumn() const;
    // The sort row's column, nullptr when none.
    const ReportColumn* sortColumn() const { return m_sort; }
    // One piece per row with a condition, the group row's included.
    QString description() const { return m_description; }
    // The conditions of every row but the group row, joined with " AND ".
    const Statement& where() const { return m_where; }
    // The group row's own condition.
    const Statement& groupCondition() const { return m_groupCondition; }

    // Every row of the view passing the other rows' conditions, in sort order.
    Statement rowsStatement() const;
    // The distinct group values passing the group row's condition, ascending.
    Statement groupsStatement() const;

    struct Group {
        QVariant value;   // Null for the group of rows without a value
        QList<QSqlRecord> rows;
    };
    struct Result {
        QSqlRecord columns;   // the view's columns
        QList<Group> groups;  // one group holding every row when not grouped
    };
    // Runs the query. Grouped, the rows are bucketed by group value and
    // walked in the order of the groups, so a group whose rows all fail the
    // other conditions still stands there, without rows. nullopt on a
    // failure (the provider's errors kept in db).
    std::optional<Result> run(Database& db) const;

private:
    const ReportRows& m_rows;
    const Database& m_db;
    int m_groupRow = -1;
    const ReportColumn* m_sort = nullptr;
    QString m_description;
    Statement m_where;
    Statement m_groupCondition;
};
