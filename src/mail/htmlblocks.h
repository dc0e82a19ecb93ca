#pragma once
#include "app/util/numberformats.h"
#include "printing/layoutsettings.h"
#include "printing/layouts/columnhead.h"
#include "printing/layouts/headfields.h"
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QList>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// What the HTML pages of documents, statements and payments share: one
// snapshot of the kind's layout settings per page (captions, "Don't print"
// switches, fonts), the font wrapper, the value forms, the page skeleton,
// the table frame, the head rows and the cells of the own company's block.
// Lines end in CR LF.
class Database;

class HtmlBlocks {
public:
    static const QString CRLF;

    // The kind's section of the settings file at iniPath; amounts and
    // prices in the formats given.
    HtmlBlocks(const QString& iniPath, const QString& kind, NumberFormats formats);
    // From a snapshot at hand (tests).
    HtmlBlocks(LayoutSettings settings, NumberFormats formats);

    const QString& kind() const { return m_settings.kind(); }
    const LayoutSettings& settings() const { return m_settings; }
    const NumberFormats& formats() const { return m_formats; }

    // The text wrapped in the tags of the kind's font n (1 to 6).
    QString HtmlFont(const QString& text, int n) const;
    // Those tags, made once for the many cells of a table.
    struct FontTags {
        QString open;
        QString close;
    };
    FontTags fontTags(int n) const;
    static QString HtmlFont(const QString& text, int n, const QString& iniPath, const QString& kind);
    // Whether the switch the word stands for is on (its number is 1).
    bool IsOptionChecked(const QString& word) const;
    static bool IsOptionChecked(const QString& iniPath, const QString& kind, const QString& word);
    // The switch key a word selects (Check1 for a word the table lacks).
    static int optionIndex(const QString& word);
    // Label<index>, with the page's default, escaped; empty when `hidden`.
    QString caption(int index, bool hidden = false) const;

    // The FONT tag's size: points * 0.3, halves to the even neighbour; a
    // size that is not a number counts as 0.
    static int fontSize(const QString& sizeText);

    // Value forms. Every database text passes through escape() once.
    static QString escape(const QString& text);
    // The same, appended to what is written so far.
    static void appendEscaped(QString& out, QStringView text);
    // Null or blank as one blank, escaped.
    static QString text(const QVariant& value);
    // The same with surrounding blanks removed.
    static QString trimmedText(const QVariant& value);
    // Empty for Null, else the short date (with the time when it has one).
    static QString date(const QVariant& value);
    // The price and amount formats given; Null gives "".
    QString price(const QVariant& value) const;
    QString amount(const QVariant& value) const;
    // Null or blank as 0.
    QString amountOrZero(const QVariant& value) const;
    // "0.000" followed by " %".
    static QString taxRate(const QVariant& value);
    // Quantities and discounts: "." as decimal sign, no grouping, one blank
    // before a value not below 0, no zero before the sign (" 2", " .5").
    static QString plainNumber(const QVariant& value);

    // The page around its tables.
    static QString pageStart();
    static QString pageEnd();
    // The whole page, pure ASCII: each key's table in order, the errors of
    // the connection cleared first. A table that is "" (its record is
    // missing) empties the page; one that failed gives nothing.
    static std::optional<QString> page(Database& db, const QList<qint32>& keys,
                                       const std::function<std::optional<QString>(qint32)>& table);
    // The key's row of the kind's header query (the balance view for
    // statements); an empty record when there is none, nothing when the
    // read failed.
    static std::optional<QSqlRecord> headerRecord(Database& db, const QString& kind, qint32 key);
    // The row of column heads in font 3, each caption escaped here, in a
    // cell opened as HeadCell but the one at `wide`, opened as `wideCell`;
    // then the open rule across `columns` columns, which ends the row.
    QString headRows(std::span<const ColumnHead> heads, int wide, QLatin1StringView wideCell, int columns) const;
    // The usual opening of a head cell.
    static const QLatin1StringView HeadCell;
    // A table's frame: its opening with the width row (seven columns, in
    // per cent), and its end with the 50-pixel band after it.
    static QString tableStart(const int (&widths)[7]);
    static QString tableEnd();
    // The rule across a table of that many columns, as a whole row; the open
    // form leaves its row for the caller to end.
    static QString divider(int columns);
    static QString openDivider(int columns);

    // A caption in bold and its text after it, both in font 2 and already in their forms.
    QString labelled(const QString& caption, const QString& text) const;
    // A head row's caption and its i-th line, escaped; empty where the row,
    // the caption or the line is not given.
    static QString captionOf(const HeadFields::Row* row);
    static QString lineOf(const HeadFields::Row* row, qsizetype i);

    // The own company's first three rows from its block's rows (a row not
    // given leaves its cell empty): name, the title (Label6) and, when
    // `number` is given, the number, then the first two address lines.
    QString companyRows(const std::vector<HeadFields::Row>& company, const QString* number) const;
    // A caption and its value (both already in their forms) at the right of
    // an own company row.
    struct Pair {
        QString caption;
        QString value;
    };
    // The pair's two cells: the caption's opened as `open` (documents and
    // payments open it as RightPairCell), the value's at the right.
    QString pairCells(const Pair& pair, QLatin1StringView open = RightPairCell) const;
    static const QLatin1StringView RightPairCell;
    // The own company's rows after the first three: its third address line
    // with the cells `third` at its right, its fourth with `fourth` and its
    // phone with `phone` where given, then the divider across `columns`.
    QString companyLastRows(const std::vector<HeadFields::Row>& company, const QString& third,
                            const std::optional<QString>& fourth, const std::optional<QString>& phone,
                            int columns = 7) const;

    // The foot's comments: the caption's row, its first cell opened as
    // `open`, and the comments' cell that starts the row below.
    QString commentsCaptionRow(QLatin1StringView open, const QString& caption) const;
    QString commentsCell(int colspan, int rowspan, const QString& comments) const;

private:
    LayoutSettings m_settings;
    NumberFormats m_formats;
};
