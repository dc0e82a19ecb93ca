#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

class RowSet;
struct ColumnDef;

// One header box of an editor: its index in the editor's box array, the
// column it shows, the label beside it (whose caption names it in messages)
// and how it shows numbers.
struct BoxBinding {
    enum class Format { None, Amount, Price };
    int box = 0;
    QString column;
    int label = -1;
    bool locked = false;
    Format format = Format::None;
};

// Binds the header boxes to the one header row: each box's text as the
// user sees it (a typed text stays as typed; a value the editor writes
// shows in the box's format), the column's value behind it, the maximum
// length of text boxes and the rules a box applies when it loses the focus.
class HeaderBinder {
public:
    HeaderBinder() = default;
    explicit HeaderBinder(QList<BoxBinding> boxes);

    // The row set holds the header row as its current row.
    void bind(RowSet& header);
    RowSet* header() const { return m_header; }
    const QList<BoxBinding>& boxes() const { return m_boxes; }
    const BoxBinding* binding(int box) const;
    int boxOf(const QString& column) const;   // -1 when no box shows it

    // Formats of the Amount and Price boxes (AmountFormat, PriceFormat).
    void setFormats(const QString& amountFormat, const QString& priceFormat);
    QString format(int box) const;

    // Every box's text again from the row.
    void refresh();
    QString text(int box) const { return m_texts.value(box); }
    // A typed text: shown as typed; the column takes it when it holds a value
    // of the column's class (a blank number box: Null). True when it did.
    bool setText(int box, const QString& text);
    // A value the editor writes: into the column, and its box shows it.
    bool setColumn(const QString& column, const QVariant& value);
    QVariant column(const QString& column) const;

    // The defined size of a box's text column; 0 for any other column.
    int maxLength(int box) const;
    // A number column in the sense of the checks (integer or double; not the
    // key, not yes/no).
    bool isNumeric(int box) const;

    // What a box's text becomes when it loses the focus: a blank number box
    // shows "0"; a text that is no number stays as typed (notNumber, for the
    // editor's message); any other box turns a blank text into one blank;
    // the number box (numberBox) is trimmed.
    struct Leave {
        QString text;
        bool notNumber = false;
    };
    Leave leave(int box, const QString& text, int numberBox = 1) const;
    // Applies leave() to the box's own text; an amount or price box then
    // shows its value in its format (an amount rounded as it is stored).
    // True when the box holds no number.
    bool leaveBox(int box, int numberBox = 1);

    // The first box between from and to (by index) whose number column holds
    // a text that is no number.
    std::optional<int> firstNonNumeric(int from, int to) const;

private:
    const ColumnDef* columnOf(const BoxBinding& b) const;

    QList<BoxBinding> m_boxes;
    RowSet* m_header = nullptr;
    QMap<int, QString> m_texts;
    QString m_amountFormat = QStringLiteral("###,##0.00");
    QString m_priceFormat = QStringLiteral("###,##0.00");
};
