#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <vector>

class Database;
class QSqlQuery;

// The rows a report prints, read once, forward-only, into a compact store
// of one typed slot per cell (numbers, dates and text indexes in eight
// bytes, with a kind byte), so that a large table costs little memory and
// the report can turn to any page at once. Fields are found by name without
// regard to case. A grouped source also holds the parent rows (the groups,
// in the parent query's order), each with its child rows, in the child
// query's order.
class ReportRowSource {
public:
    // A flat source. False when the database refused the query: its errors
    // stay on the connection for ShowDbErrors.
    bool read(Database& db, const QString& sql, const QVariantList& binds = {});
    // A grouped source: the parent query lists the groups (its column named
    // by groupField); each child row goes to the group holding its value of
    // that field. A child row of no listed group is not printed; a group
    // without child rows still is.
    bool readGrouped(Database& db, const QString& parentSql, const QVariantList& parentBinds,
                     const QString& childSql, const QVariantList& childBinds, const QString& groupField);

    bool isGrouped() const { return m_grouped; }
    int rowCount() const { return m_rows.count; }
    // The column of a field, without regard to case; -1 when the rows lack it.
    int column(const QString& field) const { return m_rows.column(field); }
    QVariant value(int row, int column) const { return m_rows.value(row, column); }
    // A cell as a number: Null, and text that reads as none, count as 0.
    double number(int row, int column) const { return m_rows.number(row, column); }

    // Groups: one for a flat source, holding every row.
    int groupCount() const { return int(m_groups.size()); }
    const std::vector<int>& groupRows(int group) const { return m_groups[size_t(group)]; }
    // A field of a group's parent row; invalid when the parent lacks it.
    QVariant parentValue(int group, const QString& field) const;

private:
    // One query's rows, column by column.
    struct Table {
        enum Kind : uint8_t { Null, Number, Text, Date, DateTime };
        struct Column {
            std::vector<double> cells; // the number, the Julian day, the msecs, or the text's index
            std::vector<uint8_t> kinds;
            std::vector<QString> texts;
        };
        QStringList names;
        std::vector<Column> columns;
        int count = 0;

        bool read(Database& db, const QString& sql, const QVariantList& binds);
        int column(const QString& field) const;
        QVariant value(int row, int column) const;
        double number(int row, int column) const;
        // A value that compares equal for equal cells of any kind.
        QString key(int row, int column) const;
    };

    Table m_rows;
    Table m_parents;
    bool m_grouped = false;
    std::vector<std::vector<int>> m_groups;
};
