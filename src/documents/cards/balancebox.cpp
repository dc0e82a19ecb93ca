/*
 * Fills the balance box's texts for one customer, vendor or product, chosen by the opener's source
 * word. For a party, load maps the word through kSources to its balance view and tables, reads the
 * party row, then uses last for the newest document and payment. A product instead gets its newest
 * purchase-order, sale and receipt lines. load never resets m_texts, so each text keeps its value
 * until a query writes it.
 */
#include "documents/cards/balancebox.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/util/conversions.h"
#include "app/db/connectionerrors.h"
#include "app/util/displayformat.h"
#include <QDate>
#include <QSqlQuery>

namespace {

// Where the facts of each source word come from.
struct Source {
    const char* words;          // the source words, separated by "|"
    bool vendor;
    const char* documentTable;  // last document: table, number column, party column
    const char* documentNumber;
    const char* documentParty;
    const char* documentCaption;
    const char* paymentTable;
};

const Source kSources[] = {
    {"InvoiceList|Payment|Customer", false, "Invoice", "InvNomer", "Customer", "Last Invoice:", "Payment"},
    {"SOrderList", false, "SOrder", "InvNomer", "Customer", "Last Sale Order", "Payment"},
    {"POrderList", true, "POrder", "POrdNomer", "Vendor", "Last Purchase Order", "PaymentVen"},
    {"ReceiverList|PaymentVen|Vendor", true, "Receiver", "ReceiverNomer", "Vendor", "Last Receiving List", "PaymentVen"},
};

const Source* sourceOf(const QString& regim)
{
    for (const Source& s : kSources) {
        // The match is exact and case-sensitive against each "|"-separated word, and the first
        // entry that contains the word wins.
        if (QString::fromLatin1(s.words).split(QLatin1Char('|')).contains(regim))
            return &s;
    }
    return nullptr;
}

// The latest line of a document kind that names the product.
QString latestLine(const char* lines, const char* header, const char* number)
{
    // Joins each detail line to its header by the number column and sorts by the header's date, so
    // the first row is the product's newest document of that kind.
    return QStringLiteral("SELECT h.%3, h.Date FROM %1 d JOIN %2 h ON h.%3 = d.%3 WHERE d.ProductKey = ? "
                          "ORDER BY h.Date DESC")
        .arg(QLatin1String(lines), QLatin1String(header), QLatin1String(number));
}

}

BalanceBox::BalanceBox(Database& db, NumberFormats formats)
    : m_db(db)
    , m_formats(std::move(formats))
{
}

QString BalanceBox::documentText(const QVariant& number, const QVariant& date)
{
    QDate d = date.toDate();
    if (!d.isValid())
        d = QDate::fromString(date.toString().left(10), Qt::ISODate);
    return QStringLiteral("Number: ") + BlankToSpace(number).toString() + QStringLiteral("    ")
        + DisplayFormat::fixedDay(d);
}

bool BalanceBox::fail()
{
    ConnectionErrors::ShowConnectionErrors(m_db);
    // Clearing after showing keeps these errors from being shown again on the next failure; the
    // false return lets callers write return fail().
    m_db.clearErrors();
    return false;
}

bool BalanceBox::last(const QString& sql, qint32 key, QString* into)
{
    auto q = m_db.query(sql, {key});
    if (!q)
        return fail();
    // When there is no row, the text stays as it was and the call still succeeds.
    if (q->next())
        *into = documentText(q->value(0), q->value(1));
    return true;
}

bool BalanceBox::load(qint32 key, const QString& regim)
{
    if (regim.isEmpty())
        return true;
    if (regim == QLatin1String("Product")) {
        m_texts.caption = QStringLiteral("Last sale and buy");
        // The && chain stops at the first failing query. The purchase-order line goes into the
        // phone text, the sale line into document and the receipt line into payment.
        return last(latestLine("POrderDetail", "POrder", "POrdNomer"), key, &m_texts.phone)
            && last(latestLine("InvoiceDetail", "Invoice", "InvNomer"), key, &m_texts.document)
            && last(latestLine("ReceiverDetail", "Receiver", "ReceiverNomer"), key, &m_texts.payment);
    }
    const Source* s = sourceOf(regim);
    if (!s) {
        messages().info(QStringLiteral("Unknown kind of balance: %1").arg(regim));
        return false;
    }
    const QString view = s->vendor ? QStringLiteral("VendorBalance") : QStringLiteral("CustomerBalance");
    auto q = m_db.query(QStringLiteral("SELECT CompanyName, CustomNomer, Phone1, Sum_Total, Sum_PaidAmount, CustomerKey "
                                       "FROM %1 WHERE CustomerKey = ?")
                            .arg(view),
                        {key});
    if (!q)
        return fail();
    // A key with no row in the view is not an error; the texts stay as they were.
    if (!q->next())
        return true;
    m_texts.name = BlankToSpace(q->value(0)).toString();
    m_texts.number = BlankToSpace(q->value(1)).toString();
    m_texts.phone = BlankToSpace(q->value(2)).toString();
    // The balance is total less paid, each blank as 0: 500 and 320 give 180.
    const double balance = ToDouble(BlankToZero(q->value(3))) - ToDouble(BlankToZero(q->value(4)));
    // As the lists show a balance.
    m_texts.balance = DisplayFormat::apply(balance, m_formats.amountFormat());
    const qint32 party = q->value(5).toInt();
    m_texts.documentCaption = QString::fromLatin1(s->documentCaption);
    if (s->vendor) {
        m_texts.caption = QStringLiteral("Vendor Balance");
        m_texts.numberCaption = QStringLiteral("Vendor Number");
    }
    return last(QStringLiteral("SELECT %2, Date FROM %1 WHERE %3 = ? ORDER BY Date DESC")
                    .arg(QLatin1String(s->documentTable), QLatin1String(s->documentNumber),
                         QLatin1String(s->documentParty)),
                party, &m_texts.document)
        && last(QStringLiteral("SELECT PaymentNomer, Date FROM %1 WHERE Customer = ? ORDER BY Date DESC")
                    .arg(QLatin1String(s->paymentTable)),
                party, &m_texts.payment);
}
