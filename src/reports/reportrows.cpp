/*
 * Keeps the twelve criteria rows of the report page as plain data, with no widgets. Each row holds
 * a column index, an operator index into its column type's list, two flags and two typed texts,
 * and the set also records which row groups and which row sorts. load() resets every row for a
 * kind, and setColumn and setOperator keep the operator index within the column type's list. The
 * display queries work out what the value boxes show from the chosen operator. restore() reads the
 * kind's INI section with keys matched without regard to case, and save() writes the same keys
 * back in one call.
 */
#include "reports/reportrows.h"
#include "app/settings/inifile.h"
#include <QHash>

namespace {

// Returned for any column index outside the kind's table, or when no kind is loaded, so that
// columnOf always has a column to give.
const ReportColumn& nothing()
{
    static const ReportColumn column{QStringLiteral("Nothing"), QString(), ReportColumnType::Null, 0};
    return column;
}

// A saved index read strictly: anything but a whole number is no position.
bool readIndex(const QString& text, int* index)
{
    // The text is trimmed, then must read wholly as an integer: " 3 " gives 3, while "3.0", "x"
    // and "" give false.
    bool ok = false;
    *index = text.trimmed().toInt(&ok);
    return ok;
}

}

void ReportRows::load(const ReportKind& kind)
{
    m_kind = &kind;
    // Each row is cleared first, then takes column i when the kind has that many columns,
    // otherwise column 0. For example, a kind with 5 columns gives rows 0–4 columns 0–4 and rows
    // 5–11 column 0.
    for (int i = 0; i < Count; ++i) {
        m_rows[i] = ReportRow{};
        setColumn(i, i < kind.columns.size() ? i : 0);
    }
    m_groupRow = -1;
    m_sortRow = -1;
}

const ReportColumn& ReportRows::columnOf(int i) const
{
    // An index from another kind or out of range reads as "Nothing" rather than indexing past the
    // table.
    const int c = m_rows[i].column;
    if (!m_kind || c < 0 || c >= m_kind->columns.size())
        return nothing();
    return m_kind->columns[c];
}

void ReportRows::setColumn(int i, int column)
{
    m_rows[i].column = column;
    // Any change of column drops the old operator: the first of the new list, or -1 when it has
    // none.
    m_rows[i].op = operators(i).isEmpty() ? -1 : 0;
}

void ReportRows::setOperator(int i, int op)
{
    // An index outside the list is not stored; the row falls back to 0, or to -1 when the list is
    // empty.
    m_rows[i].op = op >= 0 && op < operators(i).size() ? op : (operators(i).isEmpty() ? -1 : 0);
}

QString ReportRows::operatorText(int i) const
{
    const QStringList ops = operators(i);
    const int op = m_rows[i].op;
    // An op of -1 gives an empty text, which showsFirst and showsSecond read as "no box".
    return op >= 0 && op < ops.size() ? ops[op] : QString();
}

bool ReportRows::showsFirst(int i) const
{
    const QString op = operatorText(i);
    return !op.isEmpty() && op != QLatin1String("All");
}

bool ReportRows::showsSecond(int i) const
{
    return operatorText(i) == QLatin1String("From");
}

int ReportRows::firstWidth(int i) const
{
    const QString op = operatorText(i);
    // Only a single-value operator gets the wide box, and only for a Str column. "From" keeps 1215
    // twips because "to:" and the second box share the row.
    const bool single = showsFirst(i) && op != QLatin1String("From");
    return single && columnOf(i).type == ReportColumnType::Str ? WideValueWidth : ValueWidth;
}

QStringList ReportRows::restore(const QString& iniPath)
{
    QStringList failures;
    // With no kind there is no section to read, so the result is an empty list of failures.
    if (!m_kind)
        return failures;
    QHash<QString, QString> saved;
    // Keys are trimmed and lower-cased. When a key appears twice, the first occurrence is kept.
    for (const auto& [key, value] : IniFile(iniPath).readSection(m_kind->listText))
        if (!saved.contains(key.trimmed().toLower()))
            saved.insert(key.trimmed().toLower(), value);
    auto value = [&](const QString& key, const QString& fallback) {
        return saved.value(key.toLower(), fallback);
    };
    auto refuse = [&](const QString& key, const QString& text) {
        failures << QStringLiteral("Invalid property value: %1=%2").arg(key, text);
    };

    for (int i = 0; i < Count; ++i) {
        // A snapshot taken before setColumn, so that a refused Filt can put back the column as
        // well as the operator.
        const ReportRow loaded = m_rows[i];
        const QString n = QString::number(i);
        // A missing Combo key falls back to the row number, which is the column load() gives a row
        // when the kind has that many columns.
        const QString combo = value(QStringLiteral("Combo") + n, n);
        int column = 0;
        // A refused column leaves the whole row as it was, and that row's other keys are not read.
        if (!readIndex(combo, &column) || column < 0 || column >= m_kind->columns.size()) {
            refuse(QStringLiteral("Combo") + n, combo);
            continue;
        }
        setColumn(i, column);
        // Filt is read only when the new column has operators; for a column without them op stays
        // at -1 from setColumn.
        if (!operators(i).isEmpty()) {
            const QString filt = value(QStringLiteral("Filt") + n, QStringLiteral("0"));
            int op = 0;
            if (!readIndex(filt, &op) || op < 0 || op >= operators(i).size()) {
                refuse(QStringLiteral("Filt") + n, filt);
                m_rows[i] = loaded;
                continue;
            }
            setOperator(i, op);
        }
        // Only the text "1" (after trimming) ticks the box. Any other text reads as unticked and
        // is not reported.
        m_rows[i].show = value(QStringLiteral("chkReport") + n, QStringLiteral("0")).trimmed() == QLatin1String("1");
        m_rows[i].sum = value(QStringLiteral("sbtTotal") + n, QStringLiteral("0")).trimmed() == QLatin1String("1");
        m_rows[i].first = value(QStringLiteral("TextF") + n, QString());
        m_rows[i].second = value(QStringLiteral("TextS") + n, QString());
    }

    // A missing key or -1 keeps the current value. Rows 0–11 set it. Anything else is reported and
    // ignored.
    for (const auto& [key, target] : {std::pair{QStringLiteral("grpReport"), &m_groupRow},
                                      std::pair{QStringLiteral("srtReport"), &m_sortRow}}) {
        const QString text = value(key, QStringLiteral("-1"));
        int row = -1;
        if (!readIndex(text, &row) || row < -1 || row >= Count)
            refuse(key, text);
        else if (row >= 0)
            *target = row;
    }
    return failures;
}

bool ReportRows::save(const QString& iniPath) const
{
    // Without a kind there is no section name, so nothing is written.
    if (!m_kind)
        return false;
    QList<QPair<QString, QString>> keys;
    for (int i = 0; i < Count; ++i) {
        const ReportRow& r = m_rows[i];
        const QString n = QString::number(i);
        // The indexes are written as numbers, so an op of -1 is saved as "-1".
        keys.append({QStringLiteral("Combo") + n, QString::number(r.column)});
        keys.append({QStringLiteral("Filt") + n, QString::number(r.op)});
        keys.append({QStringLiteral("chkReport") + n, r.show ? QStringLiteral("1") : QStringLiteral("0")});
        keys.append({QStringLiteral("sbtTotal") + n, r.sum ? QStringLiteral("1") : QStringLiteral("0")});
        keys.append({QStringLiteral("TextF") + n, r.first});
        keys.append({QStringLiteral("TextS") + n, r.second});
    }
    // The group and sort keys are written only for a chosen row.
    if (m_groupRow >= 0)
        keys.append({QStringLiteral("grpReport"), QString::number(m_groupRow)});
    if (m_sortRow >= 0)
        keys.append({QStringLiteral("srtReport"), QString::number(m_sortRow)});
    return IniFile(iniPath).writeKeys(m_kind->listText, keys);
}
