#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class QSqlRecord;

// One data field a template may show: what the designer lists, the token the
// file stores, its display format ("DecimalPrice", "DecimalExt", "Long Date"
// or blank) and its alignment ("1" right, blank left).
struct TemplateFieldRow {
    QString caption;
    QString token;
    QString format;
    QString align;
    bool operator==(const TemplateFieldRow&) const = default;
};

// The four field tables of one kind, band by band (0 head, 1 item head,
// 2 item, 3 footer). Row 0 of each stands for "<none>" and is blank; the
// kind's rows follow from 1 without gaps, the rest stay blank.
class TemplateFieldTables {
public:
    static constexpr int BandCount = 4;

    TemplateFieldTables();

    // The tables of a kind word, compared exactly; any other kind gives four
    // blank tables.
    static TemplateFieldTables BuildFieldTables(const QString& kind);

    // Rows 0 to the band's last row number (40, 40, 30, 40).
    const QList<TemplateFieldRow>& band(int index) const { return m_bands.at(index); }
    const TemplateFieldRow& row(int band, int row) const { return m_bands.at(band).at(row); }
    // The highest row with a caption; 0 when the band offers none.
    int lastFilledRow(int band) const;
    // The band's captions from row 0, "<none>" standing for row 0, up to the
    // last filled row: what the designer's combo boxes list.
    QStringList captions(int band) const;

    // Position of a record's field named so, trimmed, without regard to case
    // (PostgreSQL gives lower-case names); -1 for a blank name or none.
    static int FindFieldIndex(const QSqlRecord& record, const QString& name);
    // Position of the first item equal to the text, trimmed and case-blind;
    // -1 when none.
    static int FindComboItem(const QStringList& items, const QString& text);

private:
    std::array<QList<TemplateFieldRow>, BandCount> m_bands;
};
