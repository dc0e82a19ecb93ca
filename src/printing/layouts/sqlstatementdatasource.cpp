/*
 * Builds a statement's sums and rows from two fixed table sets, customer and vendor, chosen by
 * kind. Names spliced into the SQL come only from those constants, while the party and the dates
 * are bound. The two before-sums share sum(). The documents and payments queries cover period.from
 * through period.to by binding the day after `to` with a strict less-than.
 */
#include "printing/layouts/sqlstatementdatasource.h"

namespace {

// The tables of a statement kind; names come only from here.
struct Tables {
    const char* documents;
    const char* party;     // the documents' party column
    const char* key;
    const char* number;
    const char* applied;   // payment rows applied to these documents
    const char* payments;  // party column Customer in both payment tables
};

constexpr Tables customer{"Invoice", "Customer", "InvKey", "InvNomer", "PaymentDetaili", "Payment"};
constexpr Tables vendor{"Receiver", "Vendor", "ReceiverKey", "ReceiverNomer", "PaymentDetailVenR", "PaymentVen"};

// Only "Vendor" selects the vendor tables; every other kind gets the customer ones.
const Tables& tablesOf(const QString& kind)
{
    return kind == QLatin1String("Vendor") ? vendor : customer;
}

QString l1(const char* name)
{
    return QString::fromLatin1(name);
}

}

std::optional<double> SqlStatementDataSource::sum(const QString& sql, qint64 party, const QDate& day)
{
    const std::optional<QSqlRecord> row = m_queries.firstRow(sql, {party, day});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("SumTotal")).toDouble();
}

std::optional<double> SqlStatementDataSource::documentsBefore(const QString& kind, qint64 party, const QDate& day)
{
    const Tables& t = tablesOf(kind);
    return sum(QStringLiteral("select sum(Total) as SumTotal from %1 where %2 = ? and Date < ?")
                   .arg(l1(t.documents), l1(t.party)),
               party, day);
}

std::optional<double> SqlStatementDataSource::paymentsBefore(const QString& kind, qint64 party, const QDate& day)
{
    return sum(QStringLiteral("select sum(Total) as SumTotal from %1 where Customer = ? and Date < ?")
                   .arg(l1(tablesOf(kind).payments)),
               party, day);
}

std::optional<std::vector<QSqlRecord>> SqlStatementDataSource::documents(const QString& kind,
                                                                         const StatementPeriod& period)
{
    // Rows sort by date, then by number ignoring case, and the document key breaks ties between
    // equal numbers on one date.
    const Tables& t = tablesOf(kind);
    // Applications are summed per document before the join, so none counts twice.
    const QString sql =
        QStringLiteral("select d.Date as Date, d.%4 as InvNomer, d.Notes as Notes, d.Total as Total, pd.Paid as Paid"
                       " from %1 d left join (select InvKey, sum(PaidAmount) as Paid from %5 group by InvKey) pd"
                       " on pd.InvKey = d.%3 where d.%2 = ? and d.Date >= ? and d.Date < ?"
                       " order by d.Date, lower(d.%4), d.%3")
            .arg(l1(t.documents), l1(t.party), l1(t.key), l1(t.number), l1(t.applied));
    // For example, 1 to 31 March binds 1 April, so a document dated 31 March at 17:00 still falls
    // in the period.
    return m_queries.rows(sql, {period.party, period.from, period.to.addDays(1)});
}

std::optional<std::vector<QSqlRecord>> SqlStatementDataSource::payments(const QString& kind,
                                                                        const StatementPeriod& period)
{
    const QString sql =
        QStringLiteral("select Date, PaymentNomer, Comments, Total, PaidAmount, Deposit from %1"
                       " where Customer = ? and Date >= ? and Date < ? order by Date, lower(PaymentNomer), PaymentKey")
            .arg(l1(tablesOf(kind).payments));
    // Uses the same bounds and tie-breaking as documents(), with PaymentKey as the last key.
    return m_queries.rows(sql, {period.party, period.from, period.to.addDays(1)});
}
