#pragma once
#include "app/util/numberformats.h"
#include "printing/layouts/columnhead.h"
#include "printing/layouts/printedformmodel.h"
#include <QSqlRecord>
#include <QString>
#include <span>
#include <vector>


class PaymentDataSource;

// What a customer payment ("Payment") or a payment to a vendor
// ("PaymentVen") shows, worked out once from its rows and the kind's
// settings: the head's rows, the columns and rows of the documents it is
// applied to, and the lines of its foot with caption, value and whether they
// show. The fixed layout places it and the HTML page writes it; texts are
// plain (the page escapes them).
class PaymentModel : public PrintedFormModel {
public:
    // The application columns in order; a hidden one keeps its place with an empty head.
    enum Column { Document, Number, Date, BalanceDue, Applied, Notes, ColumnCount };
    using Head = ColumnHead;
    struct Line {
        QString cells[ColumnCount]; // empty under a hidden column
    };
    // A line of the foot, `row` counted from the comments caption's line (0);
    // a hidden one has no caption and no value.
    struct Total {
        int row;
        QString caption;
        QString value;
        bool shown = true;
    };

    // Amounts in the format given.
    PaymentModel(const LayoutSettings& settings, NumberFormats formats);

    // The number, the partner (when the header names one) and the own
    // company; false when the partner cannot be read.
    bool readHead(const QSqlRecord& header, PaymentDataSource& source);
    // The application rows of the number; false when they cannot be read.
    bool readLines(PaymentDataSource& source);

    const Head& head(Column c) const { return m_heads[c]; }
    std::span<const Head, ColumnCount> heads() const { return m_heads; }
    const std::vector<Line>& lines() const { return m_lines; }
    const std::vector<Total>& totals() const { return m_totals; }

private:
    NumberFormats m_formats;
    Head m_heads[ColumnCount];
    std::vector<Line> m_lines;
    std::vector<Total> m_totals;
};
