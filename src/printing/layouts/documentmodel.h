#pragma once
#include "app/util/numberformats.h"
#include "printing/layouts/columnhead.h"
#include "printing/layouts/headfields.h"
#include "printing/layouts/printedformmodel.h"
#include <QSqlRecord>
#include <QVariant>
#include <QString>
#include <span>
#include <vector>


class DocumentDataSource;

// What a sale order, invoice, purchase order or receiving list shows, worked
// out once from its rows and the kind's settings: the head's rows, the item
// columns and lines, and the lines of the totals block with caption, value
// and whether they show. The fixed layout places it and the HTML page writes
// it; texts are plain (the page escapes them).
class DocumentModel : public PrintedFormModel {
public:
    // Where the printed page and the HTML page show a figure differently on
    // purpose. Anything not named here is shown alike by both.
    struct Forms {
        // A tax rate of 0 leaves its caption and value empty (print); the
        // page shows "0.000 %".
        bool blankZeroTaxRate = true;
        // The discount and its rate as plain numbers (" 10", " .5"), as the
        // page writes them; print shows the rate in the user's locale
        // followed by " %" and the discount as an amount.
        bool plainDiscount = false;
        // Quantities as plain numbers (" 2", " .5"), as the page writes them;
        // print shows it as the line grid does, in the user's locale.
        bool plainQuantity = false;
        // The head as the page writes it: the dates beside the own company
        // (none without it), the ship-to lines and the vendor's invoice in
        // the partner's block (none without a partner), "Bill to:" for
        // vendors too, captions padded as the page pads them, the vendor's
        // invoice under Label5, and texts trimmed or blank as the page has
        // them. Print shows the captions always and reads the texts as stored.
        bool pageHead = false;

        static Forms print();
        static Forms html();
    };

    // One figure of the totals block: its caption and value, both empty when
    // the line's switch or its zero test hides it.
    struct Cell {
        QString caption;
        QString value;
        bool shown = true;
    };
    enum class TotalId { Discount, SubTotal, Shipping, Tax, Tax2, Total, Paid, Balance };
    // A line of the totals block: an amount, with a rate at its left on some
    // lines. `row` counts from the comments caption's line (0).
    struct TotalLine {
        TotalId id;
        int row;
        bool hasRate;
        Cell rate;
        Cell amount;
        // The caption starts further left, under the rates' values.
        bool wideCaption;
    };

    // The fields of the head below the title, in the order they are laid out.
    enum class HeadId { Date, SecondDate, ThirdDate, BillTo, Partner, ShipTo, VendorInvoice, Terms, Account,
                        Reference, Salesperson };
    using HeadRow = HeadFields::Row;

    // The item columns in order; a hidden one keeps its place with an empty head.
    enum Column { Code, Description, Taxable, Quantity, Price, Extension, ColumnCount };
    using Head = ColumnHead;
    struct Line {
        QString cells[ColumnCount]; // empty under a hidden column
        // The description is the product's comments, which stand as typed.
        bool fromComments = false;
    };

    // Amounts and prices in the formats given.
    DocumentModel(const LayoutSettings& settings, Forms forms, NumberFormats formats);

    // Reads the header's number and flags, the partner, the own company and,
    // when the number is not empty, the lines. `paid` is the row of the
    // document's paid view (column Paid), empty when it has none. A kind that
    // is paid shows as balance due its Total less what was paid, rounded
    // (the stored column may predate a payment); a receiving list shows its
    // stored BalanceDue.
    void build(const QSqlRecord& header, const QSqlRecord& paid, DocumentDataSource& source);

    bool isReceiver() const;
    bool serialized() const { return m_serialized; }

    // The head's fields the kind has, in order; the one of that id, or null.
    const std::vector<HeadRow>& headRows() const { return m_headRows; }
    const HeadRow* headRow(HeadId id) const { return HeadFields::find(m_headRows, int(id)); }
    // Whether the partner's block (name, bill-to, ship-to or the vendor's
    // invoice) shows: whether the model gives any of its rows. The page
    // gives them only with a partner row; print gives their captions always.
    bool showsPartner() const
    {
        return HeadFields::givesAny(m_headRows, {HeadId::Partner, HeadId::BillTo, HeadId::ShipTo, HeadId::VendorInvoice});
    }
    // Total less paid as this model settles it, or the stored column.
    QVariant balanceDue() const { return m_header.value(QStringLiteral("BalanceDue")); }
    static double settledBalance(const QSqlRecord& header, const QSqlRecord& paid, const NumberFormats& formats);

    const Head& head(Column c) const { return m_heads[c]; }
    std::span<const Head, ColumnCount> heads() const { return m_heads; }
    const std::vector<Line>& lines() const { return m_lines; }
    const std::vector<TotalLine>& totals() const { return m_totals; }

    // The header's number column of the kind.
    static QString numberColumn(const QString& kind);

private:
    void buildHeadRows();
    void buildHeads();
    void buildLines(DocumentDataSource& source);
    void buildTotals(const QSqlRecord& paid);

    Forms m_forms;
    NumberFormats m_formats;
    bool m_serialized = false;
    Head m_heads[ColumnCount];
    std::vector<HeadRow> m_headRows;
    std::vector<Line> m_lines;
    std::vector<TotalLine> m_totals;
};
