#pragma once
#include "app/util/numberformats.h"
#include "printing/layoutsettings.h"
#include "printing/layouts/columnhead.h"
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

    // Amounts in the format given.
    StatementModel(const LayoutSettings& settings, NumberFormats formats);

    // The balances of the party over the period and the own company; false
    // when a sum cannot be read.
    bool readHead(StatementDataSource& source, const StatementPeriod& period);
    // The rows of a list as the source gives them (documents: Date,
    // InvNomer, Notes, Total, Paid; payments: Date, PaymentNomer, Comments,
    // Total, PaidAmount, Deposit).
    void setRows(ListId list, const std::vector<QSqlRecord>& rows);

    const LayoutSettings& settings() const { return m_settings; }
    // Documents less payments before the first day, and up to the last.
    double beginning() const { return m_beginning; }
    double current() const { return m_current; }
    const QSqlRecord& company() const { return m_company; }
    const List& list(ListId list) const { return m_lists[list]; }

private:
    LayoutSettings m_settings;
    NumberFormats m_formats;
    double m_beginning = 0;
    double m_current = 0;
    QSqlRecord m_company;
    List m_lists[2];
};
