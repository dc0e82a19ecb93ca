#pragma once
#include "printing/layoutsettings.h"
#include <QSqlRecord>
#include <QString>
#include <vector>

struct Session;

class PaymentDataSource;

// What a customer payment ("Payment") or a payment to a vendor
// ("PaymentVen") shows, worked out once from its rows and the kind's
// settings: the head's rows, the columns and rows of the documents it is
// applied to, and the lines of its foot with caption, value and whether they
// show. The fixed layout places it and the HTML page writes it; texts are
// plain (the page escapes them).
class PaymentModel {
public:
    // The application columns in order; a hidden one keeps its place with an empty head.
    enum Column { Document, Number, Date, BalanceDue, Applied, Notes, ColumnCount };
    struct Head {
        QString caption;
        bool shown = true;
    };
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

    // Amounts in the session's format.
    PaymentModel(const LayoutSettings& settings, const Session& session);

    // The number, the partner (when the header names one) and the own
    // company; false when the partner cannot be read.
    bool readHead(const QSqlRecord& header, PaymentDataSource& source);
    // The application rows of the number; false when they cannot be read.
    bool readLines(PaymentDataSource& source);

    const LayoutSettings& settings() const { return m_settings; }
    const QString& number() const { return m_number; }
    const QSqlRecord& header() const { return m_header; }
    const QSqlRecord& partner() const { return m_partner; }
    const QSqlRecord& company() const { return m_company; }

    const Head& head(Column c) const { return m_heads[c]; }
    const std::vector<Line>& lines() const { return m_lines; }

    const QString& commentsCaption() const { return m_commentsCaption; }
    // The header's comments, Null as empty.
    const QString& comments() const { return m_comments; }
    const std::vector<Total>& totals() const { return m_totals; }

private:
    LayoutSettings m_settings;
    const Session& m_session;
    QString m_number;
    QSqlRecord m_header;
    QSqlRecord m_partner;
    QSqlRecord m_company;
    Head m_heads[ColumnCount];
    std::vector<Line> m_lines;
    QString m_commentsCaption;
    QString m_comments;
    std::vector<Total> m_totals;
};
