/*
 * Builds the print layout of a document list by handing five column specs to ListReport::build:
 * number, party, balance, date and total. The list kind chooses the captions and which field the
 * balance column reads. The balance and total columns share one money format and each names a
 * footer sum.
 */
#include "lists/rptinvoice.h"
#include "lists/listkind.h"
#include "lists/listreport.h"

ReportDefinition RptInvoice::definition(const ListKind& kind)
{
    // Only the "Payment" and "PaymentVen" kinds count as payments. They read the balance column
    // from the Deposit field and caption the total "Paid". Every other kind reads BalanceDue and
    // captions it "Total".
    const bool payment = kind.regim == QLatin1String("Payment") || kind.regim == QLatin1String("PaymentVen");
    QString balance = QStringLiteral("Balance Due");
    if (kind.regim == QLatin1String("Payment"))
        balance = QStringLiteral("Deposit");
    else if (kind.regim == QLatin1String("PaymentVen"))
        balance = QStringLiteral("Kredit");
    // One format string is shared by both money columns, so the two footer sums print alike.
    const QString money = QStringLiteral("0.00");
    // The field name and the caption are chosen separately, so "PaymentVen" reads Deposit but is
    // headed "Kredit".
    const QString balanceField = payment ? QStringLiteral("Deposit") : QStringLiteral("BalanceDue");
    return ListReport::build(
        kind.caption,
        {
            {QStringLiteral("lblInvNomer"), QStringLiteral("Invoice Num."), QStringLiteral("txtInvNomer"),
             QStringLiteral("InvNomer"), 1500, 0, {}, {}, {}},
            {QStringLiteral("lblCustomer"), kind.isVendorSide() ? QStringLiteral("Vendor") : QStringLiteral("Customer"),
             QStringLiteral("txtCompanyName"), QStringLiteral("CompanyName"), 3600, 0, {}, {}, {}},
            {QStringLiteral("lblBalanceDue"), balance, QStringLiteral("txtBalanceDue"), balanceField, 1500, 1, money, {},
             QStringLiteral("SumReport")},
            {QStringLiteral("lblDate"), QStringLiteral("Date"), QStringLiteral("txtDate"), QStringLiteral("Date"), 1100,
             1, {}, QStringLiteral("MM.dd.yy"), {}},
            {QStringLiteral("lblTotal"), payment ? QStringLiteral("Paid") : QStringLiteral("Total"),
             QStringLiteral("txtTotal"), QStringLiteral("Total"), 1500, 1, money, {}, QStringLiteral("SumReport2")},
        });
}
