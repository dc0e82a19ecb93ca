/*
 * Lists the rows tied to one document, chosen by a mode string: the payments applied to it, the
 * receiving lists under a purchase order, or the invoices made from a sale order. A static table
 * pairs each mode with its caption, colour and SQL, and caption, colour and load all find it
 * through listing(mode). load() copies each result row into m_rows as a list of variants, and
 * text() and totalText() format those cells for display. New and Edit build an EditorRequest and
 * run the editor modally. When the editor reports pbNeedSave, m_needSave is set and the list is
 * read again.
 */
#include "documents/payments/ui/paymentsofdocument.h"
#include "app/core/appcontext.h"
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/db/connectionerrors.h"
#include "app/security/userrights.h"
#include "app/util/displayformat.h"
#include "documents/payments/paymentmode.h"
#include <QDialog>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// One mode's fixed data: the string matched against m_mode, the caption the document number is
// appended to, and the window colour.
struct Listing {
    const char* mode;
    const char* caption;
    QRgb colour;
};

// Header table, detail table and row kind of the payment modes share one shape.
QString paymentsSql(const char* header, const char* detail, const char* kind)
{
    // %1 is the header table, %2 the detail table and %3 the detail's Payment value. The only
    // bound value is the document key, for InvKey. The LEFT JOIN keeps detail rows that have no
    // header, with nulls in the header columns. Column 0 is the payment key that editPayment
    // opens, and column 3 is the applied amount that totalText sums. For example,
    // paymentsSql("Payment", "PaymentDetail", "Order") selects the PaymentDetail rows whose
    // Payment is 'Order'.
    return QStringLiteral("SELECT %1.PaymentKey, %2.PaymentNomer, %1.DatePaid, %2.PaidAmount, %1.PaidAmount AS Paid, "
                          "%1.PaymentKind, %2.PayDetKey FROM %2 LEFT JOIN %1 ON %2.PaymentNomer = %1.PaymentNomer "
                          "WHERE %2.Payment = '%3' AND %2.InvKey = ? ORDER BY %1.PaymentKey")
        .arg(QString::fromLatin1(header), QString::fromLatin1(detail), QString::fromLatin1(kind));
}

const QRgb kDesign = qRgb(0x00, 0x80, 0x00);

const QList<QPair<Listing, QString>>& listings()
{
    // Built once, on the first call. The four payment modes share the design colour and the query
    // shape. "Received" and "Sold" read receivers or invoices directly, and they too keep the
    // amount (Total) in column 3.
    static const QList<QPair<Listing, QString>> all = {
        {{"Payment", "Payment of the Invoice Number:", kDesign}, paymentsSql("Payment", "PaymentDetail", "Invoice")},
        {{"PaymentOrd", "Payment of the Invoice Number:", kDesign}, paymentsSql("Payment", "PaymentDetail", "Order")},
        {{"PaymentVen", "Payment of the Receiving List Number:", kDesign},
         paymentsSql("PaymentVen", "PaymentDetailVen", "Receive")},
        {{"PaymentVenOrd", "Payment of the Purchase Order Number:", kDesign},
         paymentsSql("PaymentVen", "PaymentDetailVen", "POrder")},
        {{"Received", "Received under the POrder Number:", qRgb(0x00, 0xC0, 0xC0)},
         QStringLiteral("SELECT ReceiverKey, ReceiverNomer, Date, Total FROM Receiver WHERE POrdKey = ? "
                        "ORDER BY ReceiverKey")},
        {{"Sold", "Sold under the Order Number:", qRgb(0xFF, 0xC0, 0x80)},
         QStringLiteral("SELECT InvKey, InvNomer, Date, Total FROM Invoice WHERE OrdKey = ? ORDER BY InvKey")},
    };
    return all;
}

const QPair<Listing, QString>* listing(const QString& mode)
{
    // Exact, case-sensitive match. Returns a pointer into the static list, which lives as long as
    // the program, or null for an unknown mode.
    for (const auto& l : listings()) {
        if (mode == QLatin1String(l.first.mode))
            return &l;
    }
    return nullptr;
}

// Column 3 holds the applied amount in the payment modes and Total in the other two, so one index
// serves all six queries.
constexpr int kAmountColumn = 3;

}

PaymentsOfDocument::PaymentsOfDocument(Database& db, QString mode, qint32 key, QString number, qint32 party)
    : m_db(db)
    , m_mode(std::move(mode))
    , m_key(key)
    , m_number(std::move(number))
    , m_party(party)
{
}

bool PaymentsOfDocument::isPaymentMode() const
{
    // Needs both the "Payment" prefix and a known listing, so an unlisted "PaymentX" is not a
    // payment mode.
    return m_mode.startsWith(QLatin1String("Payment")) && listing(m_mode);
}

QString PaymentsOfDocument::caption() const
{
    const auto* l = listing(m_mode);
    // An unknown mode gives just the number.
    return (l ? QString::fromLatin1(l->first.caption) : QString()) + m_number;
}

QColor PaymentsOfDocument::colour() const
{
    const auto* l = listing(m_mode);
    // An unknown mode falls back to the design colour.
    return QColor(l ? l->first.colour : kDesign);
}

QString PaymentsOfDocument::totalLabel() const
{
    if (m_mode == QLatin1String("Received"))
        return QStringLiteral("Received Total");
    if (m_mode == QLatin1String("Sold"))
        return QStringLiteral("Sold Total");
    return QStringLiteral("Paid Total:");
}

QList<PaymentsOfDocument::Column> PaymentsOfDocument::columns() const
{
    const QString amount = QStringLiteral("#0.00");
    if (isPaymentMode()) {
        // Seven entries match the seven selected columns. The default entries have width 0, which
        // hides the payment key, the kind and the detail key. Only the two amount columns carry a
        // format.
        return {{},
                {QStringLiteral("Payment Num."), 1200, false, {}},
                {QStringLiteral("Date Paid"), 1200, false, {}},
                {QStringLiteral("Applied Amount"), 1440, true, amount},
                {QStringLiteral("Paid Amount"), 1500, true, QStringLiteral("0.00")},
                {},
                {}};
    }
    // In this branch the mode is "Received" or "Sold", or an unknown mode, which also gets the
    // receive caption.
    const QString number = m_mode == QLatin1String("Sold") ? QStringLiteral("Invoice Num.") : QStringLiteral("Receive Num.");
    // Four entries for the four selected columns; column 0, the receiver or invoice key, stays
    // hidden.
    return {{}, {number, 1200, false, {}}, {QStringLiteral("Date"), 1200, false, {}}, {QStringLiteral("Total"), 1440, true, amount}};
}

bool PaymentsOfDocument::load()
{
    // Cleared first, so a failed load leaves an empty list rather than stale rows.
    m_rows.clear();
    const auto* l = listing(m_mode);
    if (!l) {
        messages().info(QStringLiteral("Unknown kind of payments list: %1").arg(m_mode));
        return false;
    }
    m_db.clearErrors();
    DbQuery q = m_db.query(l->second, {m_key});
    if (!q) {
        ConnectionErrors::ShowConnectionErrors(m_db);
        return false;
    }
    // The field count is taken once from the record, so every row holds all selected columns,
    // nulls included.
    const int fields = q->record().count();
    while (q->next()) {
        QVariantList row;
        for (int f = 0; f < fields; ++f)
            row << q->value(f);
        m_rows << row;
    }
    return true;
}

QVariant PaymentsOfDocument::value(int row, int column) const
{
    // A row out of range gives an invalid QVariant, and QList::value does the same for a column
    // out of range.
    return row >= 0 && row < m_rows.size() ? m_rows[row].value(column) : QVariant();
}

QString PaymentsOfDocument::text(int row, int column) const
{
    const QVariant v = value(row, column);
    const QList<Column> cols = columns();
    // Formatted columns are converted to double first. A null stays an empty variant instead of
    // becoming 0.
    if (column < cols.size() && !cols[column].format.isEmpty())
        return DisplayFormat::apply(v.isNull() ? QVariant() : QVariant(v.toDouble()), cols[column].format);
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return DisplayFormat::localeDay(v.toDate());
    // Column 2 holds the date in every listing. A string there is read as an ISO date from its
    // first ten characters; when those do not parse, the raw string is shown.
    if (!v.isNull() && v.typeId() == QMetaType::QString && column == 2) {
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        if (d.isValid())
            return DisplayFormat::localeDay(d);
    }
    return v.toString();
}

QString PaymentsOfDocument::totalText() const
{
    double sum = 0;
    // Nulls and non-numeric values add 0.
    for (const QVariantList& row : m_rows)
        sum += row.value(kAmountColumn).toDouble();
    return DisplayFormat::apply(sum, QStringLiteral("#0.00"));
}

bool PaymentsOfDocument::newOffered() const
{
    if (!isPaymentMode())
        return false;
    // The right is looked up from the PaymentMode of the current mode.
    return UserRights::held(&m_db, windowSession(), PaymentMode::of(m_mode).newRight());
}

bool PaymentsOfDocument::openEditor(const QString& mode, qint32 paymentKey, bool isNew)
{
    EditorRequest request;
    request.kind = mode;
    request.key = paymentKey;
    request.isNew = isNew;
    request.party = m_party;
    request.document = m_key;
    // Created with no parent. A null editor, for example when there is no connection or its load
    // failed, ends here with false.
    std::unique_ptr<QDialog> editor = WindowRegistry::create(request, nullptr);
    if (!editor)
        return false;
    modalRunner().run(*editor);
    // The editor reports a save only through its pbNeedSave property; without it nothing changes
    // here.
    if (!editor->property("pbNeedSave").toBool())
        return false;
    // Any payment saved from here changes what the document was paid.
    m_needSave = true;
    // The result of the reload is not checked; a failed read leaves the list empty.
    load();
    return true;
}

bool PaymentsOfDocument::newPayment()
{
    if (!newOffered())
        return false;
    // Key -1 together with isNew asks for a new payment.
    return openEditor(m_mode, -1, true);
}

bool PaymentsOfDocument::editPayment(int row)
{
    if (!editOffered() || row < 0 || row >= m_rows.size())
        return false;
    // A purchase order's payments are edited as payments to the vendor.
    const QString mode = m_mode == QLatin1String("PaymentVenOrd") ? QStringLiteral("PaymentVen") : m_mode;
    // Column 0 is the header's PaymentKey. For a detail row without a header it is null, and toInt
    // gives 0.
    return openEditor(mode, value(row, 0).toInt(), false);
}
