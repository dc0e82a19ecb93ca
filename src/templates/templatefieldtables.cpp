/*
 * Builds, for each template kind word, the four tables of data fields that a template designer
 * offers, one per band, and answers lookups on them. BuildFieldTables picks the row lists made by
 * the per-family builders below. It then copies each list into a blank table from row 1 on,
 * cutting it at the band's size; a kind it does not know keeps four blank tables. The builders
 * combine small row makers that fix each field's format and alignment, and the document footer and
 * item head reuse leading rows of the head. captions turns a band into a combo list whose index
 * equals the row number, and FindFieldIndex and FindComboItem match names trimmed and without
 * regard to case.
 */
#include "templates/templatefieldtables.h"
#include <QSqlRecord>

namespace {

using Row = TemplateFieldRow;
using Rows = QList<Row>;

// Rows per band counting the blank row 0, so at most 40, 40, 30 and 40 fields fit;
// BuildFieldTables drops any beyond that.
constexpr int kRowCount[TemplateFieldTables::BandCount] = {41, 41, 31, 41};

// Amount fields take the "DecimalExt" format and right alignment ("1"); the other makers differ
// only in these two columns, and every maker reads caption and token as UTF-8.
Row money(const char* caption, const char* token)
{
    return {QString::fromUtf8(caption), QString::fromUtf8(token), QStringLiteral("DecimalExt"), QStringLiteral("1")};
}
Row price(const char* caption, const char* token)
{
    return {QString::fromUtf8(caption), QString::fromUtf8(token), QStringLiteral("DecimalPrice"), QStringLiteral("1")};
}
// Dates take the long format but stay left-aligned.
Row date(const char* caption, const char* token)
{
    return {QString::fromUtf8(caption), QString::fromUtf8(token), QStringLiteral("Long Date"), QString()};
}
// Right-aligned with no format, as quantities and weights use.
Row right(const char* caption, const char* token)
{
    return {QString::fromUtf8(caption), QString::fromUtf8(token), QString(), QStringLiteral("1")};
}
Row plain(const char* caption, const char* token)
{
    return {QString::fromUtf8(caption), QString::fromUtf8(token), QString(), QString()};
}

// The three families that share the document head, item and footer builders; Sale serves both
// Invoice and Order.
enum class DocKind { Sale, Purchase, Receiver };

// Head band rows 1 to 37 of the three document families.
Rows documentHead(DocKind k)
{
    const bool sale = k == DocKind::Sale;
    const bool rec = k == DocKind::Receiver;
    const char* party = sale ? "Customer" : "Vendor";
    // Prefixes the party word, Customer for a sale and Vendor otherwise, to the caption; plain
    // turns the bytes into QStrings within the same full expression, while the temporary array
    // still exists.
    auto partyRow = [&](const char* rest, const char* token) {
        return plain((QByteArray(party) + rest).constData(), token);
    };
    Rows r;
    // Rows 1 to 7, which BuildFieldTables also takes as the item head band; the loop below adds
    // rows 8 to 11.
    r << plain("Number", sale ? "aInvNomer" : rec ? "aReceiverNomer" : "aPOrdNomer")
      << date("Date", "aDate") << plain("Sale Person", "aSalesperson") << plain("Payment terms", "aTerms")
      << plain("Reference", "aNotes") << partyRow(" #", sale ? "cCustomNomer" : "cVendorNomer")
      << partyRow(" Name", "cCompanyName");
    for (int i = 1; i <= 4; ++i)
        r << partyRow(QByteArray(" Billing Address " + QByteArray::number(i)).constData(),
                      QByteArray("cBillingAddress" + QByteArray::number(i)).constData());
    // Rows 12 to 15: a receiver puts its vendor invoice, order number, group and comments where
    // the others put ship-to lines, so both branches keep the later rows at the same numbers.
    if (rec)
        r << plain("Vendor Invoice", "aVendorInv") << plain("Purchase Order number", "aPOrdNomer")
          << plain("Group", "aKeyCode") << plain("Comments", "aComments");
    else
        for (int i = 1; i <= 4; ++i)
            r << plain(QByteArray("Ship to " + QByteArray::number(i)).constData(),
                       QByteArray("aShipTo" + QByteArray::number(i)).constData());
    // Rows 16 to 21 are the own company block.
    r << plain("Our Company Name", "bCompanyName");
    for (int i = 1; i <= 4; ++i)
        r << plain(QByteArray("Our Billing Address " + QByteArray::number(i)).constData(),
                   QByteArray("bBillingAddress" + QByteArray::number(i)).constData());
    r << plain("Our Phone", "bPhone1");
    // Row 22: "Order" keeps the sale order's number, as "Invoice" does (the
    // sale order has no required date).
    if (sale)
        r << plain("Sale Order", "aOrdNomer") << plain("Comments", "aComments");
    else if (rec)
        r << plain("Paid", "pPaid") << date("Date Received", "aDateReceived");
    else
        r << date("Date Required", "aDateRequired") << date("Date Received", "aDateReceived");
    // Rows 24 to 34 are the totals; a receiver reads Paid from pPaid, the other families from
    // pPaidAmount.
    r << money("Discount %", "aDiscountProc") << money("Discount", "aDiscount") << money("SubTotal", "aSubTotal")
      << money("Shipping", "aShipping") << money("Tax", "aTax") << money("Tax2", "aTax2")
      << money("Total", "aTotal") << money("Balance Due", "aBalanceDue")
      << money("Paid", rec ? "pPaid" : "pPaidAmount") << plain("Group", "aKeyCode")
      << plain("Note", "aStatement");
    // A sale ends at row 37 with three phone rows; the other two families end at row 35 with
    // comments.
    if (sale)
        r << plain("Our Phone 2", "bPhone2") << plain("Customer Phone 1", "cPhone1")
          << plain("Customer Phone 2", "cPhone2");
    else
        r << plain("Comments", "aComments");
    return r;
}

// 21 rows; the customer and vendor heads differ only in the party word and the Credit or Deposit
// caption, and both read the party number from cCustomNomer.
Rows paymentHead(bool vendor)
{
    const char* party = vendor ? "Vendor" : "Customer";
    Rows r;
    r << plain("Number", "aPaymentNomer") << date("Date", "aDate") << plain("Kind of payment", "aPaymentKind")
      << plain("Reference", "aCreditCard") << date("Date Paid", "aDatePaid")
      << plain((QByteArray(party) + " #").constData(), "cCustomNomer")
      << plain((QByteArray(party) + " Name").constData(), "cCompanyName");
    for (int i = 1; i <= 4; ++i)
        r << plain(QByteArray(QByteArray(party) + " Billing Address " + QByteArray::number(i)).constData(),
                   QByteArray("cBillingAddress" + QByteArray::number(i)).constData());
    r << money("Applied Total", "aTotal") << money(vendor ? "Credit" : "Deposit", "aDeposit")
      << money("Paid Amount", "aPaidAmount") << plain("Group of payment", "aKeyCode");
    r << plain("Our Company Name", "bCompanyName");
    for (int i = 1; i <= 4; ++i)
        r << plain(QByteArray("Our Billing Address " + QByteArray::number(i)).constData(),
                   QByteArray("bBillingAddress" + QByteArray::number(i)).constData());
    r << plain("Our Phone", "bPhone1");
    return r;
}

// Seven rows, always captioned for a customer.
Rows paymentItemHead()
{
    return {plain("Number", "aPaymentNomer"),   date("Date", "aDate"),          plain("Kind of payment", "aPaymentKind"),
            date("Date Paid", "aDatePaid"),     plain("Reference", "aCreditCard"), plain("Customer #", "cCustomNomer"),
            plain("Customer Name", "cCompanyName")};
}

// Seven rows for every family and twelve for a sale; a receiver only renames the quantity and
// price captions.
Rows documentItem(DocKind k)
{
    const bool rec = k == DocKind::Receiver;
    Rows r;
    r << plain("Product Code", "dProductCode") << plain("Description", "dDescription") << plain("Tax", "dTaxable")
      << right(rec ? "Receive Quantity" : "Quantity", "dQuantity")
      << price(rec ? "Costs" : "Price", "dUnitPrice") << money("Extention", "dExtention")
      << plain("Description+Serial", "dDescriptionS");
    if (k == DocKind::Sale)
        r << plain("Product Comments", "dComments") << right("Product Weight", "dWeight")
          << right("Product Total Weight", "dTotalWeight") << plain("Product Location", "dStorageLoc")
          << plain("Product Group", "dKeyCode");
    return r;
}

Rows paymentItem()
{
    return {plain("Document", "dPayment"),          plain("Number", "dInvNomer"),
            plain("Date", "dDate"),                 money("Balance Due", "dBalanceDue"),
            money("Applied Amount", "dPaidAmount"), plain("Notes", "dNotes")};
}

// Footer rows 1 to 12, then the copies of the head rows that the kind takes.
Rows documentFooter(DocKind k, const Rows& head)
{
    const bool rec = k == DocKind::Receiver;
    Rows r;
    r << plain("Comments", "aComments") << money("Discount %", "aDiscountProc") << money("Discount", "aDiscount")
      << money("SubTotal", "aSubTotal") << money("Shipping", "aShipping") << money("Tax", "aTax")
      << money("Tax2", "aTax2") << money("Total", "aTotal") << money("Balance Due", "aBalanceDue")
      << money("Paid", rec ? "pPaid" : "pPaidAmount") << plain("Group", "aKeyCode") << plain("Note", "aStatement");
    // A sale copies head rows 1 to 22, ending at the sale order number, then adds Total Weight;
    // the others copy rows 1 to 23, ending at Date Received. Either way the footer holds 35 rows.
    if (k == DocKind::Sale) {
        r << head.mid(0, 22);
        r << right("Total Weight", "wTotalWeight");
    } else {
        r << head.mid(0, 23);
    }
    return r;
}

// Twelve rows with the payment head's tokens, led by Comments instead of the number and without
// the address and phone rows.
Rows paymentFooter(bool vendor)
{
    const char* party = vendor ? "Vendor" : "Customer";
    return {plain("Comments", "aComments"),
            date("Date", "aDate"),
            plain("Kind of payment", "aPaymentKind"),
            plain("Reference", "aCreditCard"),
            date("Date Paid", "aDatePaid"),
            plain((QByteArray(party) + " #").constData(), "cCustomNomer"),
            plain((QByteArray(party) + " Name").constData(), "cCompanyName"),
            money("Applied Total", "aTotal"),
            money(vendor ? "Credit" : "Deposit", "aDeposit"),
            money("Paid Amount", "aPaidAmount"),
            plain("Group of payment", "aKeyCode"),
            plain("Our Company Name", "bCompanyName")};
}

// Eleven rows, used only as the footer band of Product.
Rows productLabel()
{
    return {plain("Product Code", "aProductCode"),   plain("Invoice Description", "aInvDescription"),
            plain("POrder Description", "aPODescription"), plain("Storage Location", "aStorageLoc"),
            money("Cost", "aYourCost"),              money("List Price", "aListPrice"),
            money("Sales Price", "aSalesPrice"),     plain("Pref Vendor", "aPrefVendor"),
            plain("Group", "aKeyCode"),              plain("Weight", "aWeight"),
            plain("Comments", "aComments")};
}

// 25 rows; the customer and vendor labels differ in the number token and the party words.
Rows partyLabel(bool vendor)
{
    const char* party = vendor ? "Vendor" : "Customer";
    Rows r;
    r << plain((QByteArray(party) + " Number").constData(), vendor ? "aVendorNomer" : "aCustomNomer")
      << plain("Company Name", "aCompanyName") << plain((QByteArray(party) + " Group").constData(), "aKeyCode")
      << plain((QByteArray(party) + " Type").constData(), "aType") << plain("Payment Term", "aPaymentTerm");
    for (int i = 1; i <= 4; ++i)
        r << plain(QByteArray("Billing Address" + QByteArray::number(i)).constData(),
                   QByteArray("aBillingAddress" + QByteArray::number(i)).constData());
    r << plain("Phone1", "aPhone1") << plain("Phone2", "aPhone2");
    for (int i = 1; i <= 4; ++i)
        r << plain(QByteArray("Shipping Address" + QByteArray::number(i)).constData(),
                   QByteArray("aShippAddress" + QByteArray::number(i)).constData());
    r << plain("Email", "aEmail") << plain("Web site", "aWeb") << plain("Sales Person", "aSalesperson")
      << plain("Comments", "aComments") << plain("Our Company Name", "bCompanyName");
    for (int i = 1; i <= 4; ++i)
        r << plain(QByteArray("Our Billing Address " + QByteArray::number(i)).constData(),
                   QByteArray("bBillingAddress" + QByteArray::number(i)).constData());
    r << plain("Our Phone", "bPhone1");
    return r;
}

}

// Every band starts as kRowCount blank rows, so row(band, i) is valid from 0 to the band's last
// row even for kinds with no fields.
TemplateFieldTables::TemplateFieldTables()
{
    for (int b = 0; b < BandCount; ++b)
        m_bands[b] = Rows(kRowCount[b]);
}

TemplateFieldTables TemplateFieldTables::BuildFieldTables(const QString& kind)
{
    TemplateFieldTables t;
    std::array<Rows, BandCount> filled;
    // For the three document families the item head band is the head's first seven rows, and the
    // footer copies leading head rows.
    auto document = [&](DocKind k) {
        filled[0] = documentHead(k);
        filled[1] = filled[0].mid(0, 7);
        filled[2] = documentItem(k);
        filled[3] = documentFooter(k, filled[0]);
    };
    // Invoice and Order share the sale tables.
    if (kind == QLatin1String("Invoice") || kind == QLatin1String("Order")) {
        document(DocKind::Sale);
    } else if (kind == QLatin1String("POrder")) {
        document(DocKind::Purchase);
        filled[2] = filled[2].mid(0, 7);
    } else if (kind == QLatin1String("Receiver")) {
        document(DocKind::Receiver);
    } else if (kind == QLatin1String("Payment") || kind == QLatin1String("PaymentVen")) {
        const bool vendor = kind == QLatin1String("PaymentVen");
        filled[0] = paymentHead(vendor);
        filled[1] = paymentItemHead();
        filled[2] = paymentItem();
        filled[3] = paymentFooter(vendor);
    } else if (kind == QLatin1String("Product")) {
        filled[3] = productLabel();
    } else if (kind == QLatin1String("Customer") || kind == QLatin1String("CustomerLabel")) {
        filled[3] = partyLabel(false);
    } else if (kind == QLatin1String("Vendor") || kind == QLatin1String("VendorLabel")) {
        filled[3] = partyLabel(true);
    }
    // List index i goes to row i + 1, so row 0 stays blank, and rows past the band's size are
    // dropped. Example: a 37-row sale head fills rows 1 to 37 of 40.
    for (int b = 0; b < BandCount; ++b)
        for (int i = 0; i < filled[b].size() && i + 1 < kRowCount[b]; ++i)
            t.m_bands[b][i + 1] = filled[b].at(i);
    return t;
}

// Scans down from the top and stops before row 0; a caption of only spaces counts as blank, so
// such a row does not extend the list.
int TemplateFieldTables::lastFilledRow(int band) const
{
    const Rows& rows = m_bands.at(band);
    for (int i = rows.size() - 1; i > 0; --i)
        if (!rows.at(i).caption.trimmed().isEmpty())
            return i;
    return 0;
}

// The list index equals the row number, so a combo selection can be used as a row directly; blank
// rows below the last filled one appear as empty entries, and trailing ones are left out.
QStringList TemplateFieldTables::captions(int band) const
{
    QStringList list{QStringLiteral("<none>")};
    for (int i = 1; i <= lastFilledRow(band); ++i)
        list << row(band, i).caption;
    return list;
}

// When several names differ only in case or spaces, the first one wins.
int TemplateFieldTables::FindFieldIndex(const QSqlRecord& record, const QString& name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Unlike FindFieldIndex, a blank text is searched for and matches the first blank or all-space
// item.
int TemplateFieldTables::FindComboItem(const QStringList& items, const QString& text)
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
