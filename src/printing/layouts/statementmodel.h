#pragma once
#include "app/util/numberformats.h"
#include "printing/layoutsettings.h"
#include "printing/layouts/columnhead.h"
#include "printing/layouts/headfields.h"
#include "printing/layouts/statementdatasource.h"
#include <QSqlRecord>
#include <QString>
#include <vector>


// What an account statement of a customer ("Customer") or vendor ("Vendor")
// shows over a period, worked out once from its rows and the kind's
// settings: the balances before the period and at its end, and its two
// lists (documents with what was paid on each, then payments) with their
// heads, rows and sums. The fixed layout places it and the HTML page writes
// it; texts are plain (the page escapes them).
class StatementModel {
public:
    enum Column { Date, Number, Notes, Total, Paid, Last, ColumnCount };
    enum ListId { Documents, Payments };
    using Head = ColumnHead;
    struct Row {
        // Under a hidden column the cell is empty; the notes as stored (one
        // blank when empty), line breaks and all.
        QString cells[ColumnCount];
    };
    struct List {
        Head heads[ColumnCount];
        std::vector<Row> rows;
        // The sums under Total, Paid and Last; empty under a hidden column.
        QString sums[ColumnCount];
    };

    // The fields of the head: the period's first and last day, the balances
    // before and at its end, the party's number and name, its address lines
    // and its phone.
    enum class HeadId { From, To, Beginning, Current, Party, Address, Phone };
    using HeadRow = HeadFields::Row;

    // Amounts in the format given. Settings read for the page give the
    // head as the page writes it: days without a time, the party's texts
    // trimmed and empty without its row, and no caption before the phone.
    StatementModel(const LayoutSettings& settings, NumberFormats formats);

    // The balances of the party over the period and the own company; false
    // when a sum cannot be read.
    bool readHead(StatementDataSource& source, const StatementPeriod& period);
    // The head's fields from the period, the balances and the party's row
    // of the balance view (empty when it has none); after readHead.
    void setParty(const QSqlRecord& party);
    // The rows of a list as the source gives them (documents: Date,
    // InvNomer, Notes, Total, Paid; payments: Date, PaymentNomer, Comments,
    // Total, PaidAmount, Deposit).
    void setRows(ListId list, const std::vector<QSqlRecord>& rows);

    const LayoutSettings& settings() const { return m_settings; }
    // Documents less payments before the first day, and up to the last.
    double beginning() const { return m_beginning; }
    double current() const { return m_current; }
    // The own company's block (name, address lines, phone): the rows that
    // show, none at all without the company's row.
    using CompanyId = HeadFields::CompanyId;
    const std::vector<HeadRow>& companyRows() const { return m_companyRows; }
    const HeadRow* companyRow(CompanyId id) const { return HeadFields::find(m_companyRows, int(id)); }
    const std::vector<HeadRow>& headRows() const { return m_headRows; }
    const HeadRow* headRow(HeadId id) const { return HeadFields::find(m_headRows, int(id)); }
    const List& list(ListId list) const { return m_lists[list]; }

private:
    LayoutSettings m_settings;
    NumberFormats m_formats;
    double m_beginning = 0;
    double m_current = 0;
    StatementPeriod m_period;
    std::vector<HeadRow> m_companyRows;
    std::vector<HeadRow> m_headRows;
    List m_lists[2];
};
