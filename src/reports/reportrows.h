#pragma once
#include "reports/reportkind.h"
#include <QString>
#include <QStringList>
#include <array>

// One criteria row of the report page.
struct ReportRow {
    int column = 0;   // index into the kind's column table; 0 is "Nothing"
    int op = -1;      // index into the row's operator list; -1 when it is empty
    bool show = false;
    bool sum = false;
    QString first;    // the value boxes, as typed
    QString second;
};

// The twelve criteria rows of the report page without widgets: what each row
// chose, what its boxes show, the group and sort rows, and the kind's saved
// selection in InvReport.ini (one section per kind, named by its list text).
class ReportRows {
public:
    static constexpr int Count = 12;
    static constexpr int ValueWidth = 1215;      // twips
    static constexpr int WideValueWidth = 2000;  // a "str" column under "=" or "Like"

    // Row i shows column i with "All", nothing ticked, no group or sort row.
    void load(const ReportKind& kind);
    const ReportKind* kind() const { return m_kind; }

    const ReportRow& row(int i) const { return m_rows[i]; }
    const ReportColumn& columnOf(int i) const;
    // Choosing a column empties the operator list and offers its type's
    // operators with "All" chosen (none for "Nothing").
    void setColumn(int i, int column);
    QStringList operators(int i) const { return ReportKind::operators(columnOf(i).type); }
    void setOperator(int i, int op);
    QString operatorText(int i) const;
    void setShow(int i, bool show) { m_rows[i].show = show; }
    void setSum(int i, bool sum) { m_rows[i].sum = sum; }
    void setFirst(int i, const QString& text) { m_rows[i].first = text; }
    void setSecond(int i, const QString& text) { m_rows[i].second = text; }

    int groupRow() const { return m_groupRow; }
    void setGroupRow(int i) { m_groupRow = i; }
    int sortRow() const { return m_sortRow; }
    void setSortRow(int i) { m_sortRow = i; }

    // What the value boxes of a row show: the first for every operator but
    // "All", the second and its "to:" label for "From" only.
    bool showsFirst(int i) const;
    bool showsSecond(int i) const;
    int firstWidth(int i) const;   // twips
    bool isDateRow(int i) const { return columnOf(i).isDate(); }

    // Restores the kind's section. A saved index that is no position of its
    // list leaves that row as load() left it; the descriptions of such
    // values come back, one each.
    QStringList restore(const QString& iniPath);
    // Writes every row's keys, and the group and sort rows when set, in one
    // replace of the file; false when it could not be written.
    bool save(const QString& iniPath) const;

private:
    const ReportKind* m_kind = nullptr;
    std::array<ReportRow, Count> m_rows{};
    int m_groupRow = -1;
    int m_sortRow = -1;
};
