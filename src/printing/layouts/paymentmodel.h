#pragma once
#include "app/util/numberformats.h"
#include "printing/layouts/columnhead.h"
#include "printing/layouts/headfields.h"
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

    // The fields of the head below the title, in the order they are laid out.
    enum class HeadId { Date, DatePaid, Partner, BillTo, Phone, Account, PaymentKind, PaidAmount, Reference,
                        Application };
    using HeadRow = HeadFields::Row;

    // Amounts in the format given. Settings read for the page give the
    // head as the page writes it: the dates beside the own company (none
    // without it), the partner's block only with a partner, the account
    // under Label5, captions padded and texts trimmed as the page has them.
    PaymentModel(const LayoutSettings& settings, NumberFormats formats);

    // The number, the partner (when the header names one), the own company
    // and the head's fields; false when the partner cannot be read.
    bool readHead(const QSqlRecord& header, PaymentDataSource& source);
    // The application rows of the number; false when they cannot be read.
    bool readLines(PaymentDataSource& source);

    // The head's fields the kind has, in order; the one of that id, or null.
    const std::vector<HeadRow>& headRows() const { return m_headRows; }
    const HeadRow* headRow(HeadId id) const { return HeadFields::find(m_headRows, int(id)); }
    // Whether the partner's block (name, bill-to, phone, and the account,
    // kind and amount at their right) shows: whether the model gives any of
    // its rows. The page gives them only with a partner row; print gives
    // their captions always.
    bool showsPartner() const
    {
        return HeadFields::givesAny(m_headRows, {HeadId::Partner, HeadId::BillTo, HeadId::Phone, HeadId::Account,
                                                 HeadId::PaymentKind, HeadId::PaidAmount});
    }

    const Head& head(Column c) const { return m_heads[c]; }
    std::span<const Head, ColumnCount> heads() const { return m_heads; }
    const std::vector<Line>& lines() const { return m_lines; }
    const std::vector<Total>& totals() const { return m_totals; }

private:
    NumberFormats m_formats;
    Head m_heads[ColumnCount];
    std::vector<HeadRow> m_headRows;
    std::vector<Line> m_lines;
    std::vector<Total> m_totals;
};
