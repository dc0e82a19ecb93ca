/*
 * Answers what a reader assumes when a caption or font key is missing. The kind word is first
 * sorted into a family. caption() then picks by reader and family among fixed tables,
 * kind-dependent switches and one-blank answers, returning nothing where neither a switch case nor
 * a table holds the index. The tables are function-local statics built on first use and returned
 * by reference. font() depends on family, reader and font number only.
 */
#include "printing/layoutdefaults.h"
#include <QHash>

namespace {

using Captions = QHash<int, QString>;

// Case-insensitive, so "vendor" and "VENDOR" both match.
bool isVendor(const QString& kind)
{
    return kind.compare(QLatin1String("Vendor"), Qt::CaseInsensitive) == 0;
}

const Captions& documentLayout()
{
    static const Captions c = {
        {0, "Vendor:"},        {2, "Salesperson:"},   {3, "Date:"},          {4, "Payment Terms:"},
        {5, "Ship to:"},       {9, "Reference:"},     {11, "Discount %:"},   {12, "Discount:"},
        {13, "Sub Total:"},    {14, "Shipping:"},     {15, "Tax Rate %:"},   {16, "Tax:"},
        {17, "Total:"},        {18, "Balance Due:"},  {19, "Paid Amount:"},  {20, "Comments:"},
        {23, "Tax2:"},         {24, "Tax2 Rate %:"},  {25, "Date Received:"}, {30, "Product Code:"},
        {31, "Description:"},  {32, "Tax:"},          {33, "Quantity:"},     {34, "Price:"},
        {35, "Extention:"},
    };
    return c;
}

const Captions& paymentLayout()
{
    static const Captions c = {
        {0, "Customer:"},   {2, "Date Paid:"},     {3, "Date:"},        {4, "Kind of payment:"},
        {9, "Reference:"},  {17, "Total:"},        {18, "Paid Amount:"}, {19, "Deposit:"},
        {20, "Comments:"},  {30, "Document"},      {31, "Number"},      {32, "Date"},
        {33, "Balance Due"}, {34, "Applied Amount"}, {35, "Notes"},
    };
    return c;
}

// Captions both statement readers share; the kind-dependent ones follow in code.
const Captions& statementCommon()
{
    static const Captions c = {
        {0, "Date from:"}, {1, "to:"},        {2, "Begining balance:"}, {3, "Current balance:"},
        {6, "Statement"},  {20, "Date"},      {21, "Payment #"},        {22, "Comment"},
        {23, "Total"},     {24, "Applay Paid"}, {25, "Deposit"},        {30, "Date"},
        {32, "Comment"},   {33, "Total"},
    };
    return c;
}

// The pages' own captions for statements and payments (trailing blanks of
// the defaults dropped, as a missing key reads).
const Captions& statementPage()
{
    static const Captions c = {
        {0, "Date from:"},  {1, " to:"},         {2, "Begining balance:"}, {3, "Current balance:"},
        {4, "Customer:"},   {17, "Comments:"},   {20, "Date"},             {21, "Payment #"},
        {22, "Comment"},    {23, "Total"},       {24, "Applay Paid"},      {25, "Deposit"},
        {30, "Date"},       {31, "Invoice #"},   {32, "Comment"},          {33, "Total"},
        {34, "Paid Amount"}, {35, "Balance Due"},
    };
    return c;
}

const Captions& paymentPage()
{
    static const Captions c = {
        {0, "Customer:"},         {2, "Date Paid:"},  {3, "Date:"},         {4, "Kind of payment:"},
        {5, "Account Number:"},   {9, "Reference:"},  {17, "Total:"},       {18, "Paid Amount:"},
        {19, "Deposit:"},         {20, "Comments:"},  {30, "Document:"},    {31, "Number:"},
        {32, "Date"},             {33, "Balance Due:"}, {34, "Applied Amount:"}, {35, "Notes:"},
    };
    return c;
}

// An absent index gives nullopt, which differs from an empty or blank caption string.
std::optional<QString> fromTable(const Captions& table, int index)
{
    const auto it = table.constFind(index);
    if (it == table.cend())
        return std::nullopt;
    return *it;
}

// Kind-dependent statement captions come first; other indexes fall to the shared table. For
// "Vendor" read by the dialog, index 35 gives "Credit"; for "Customer" it gives "Balance Due".
std::optional<QString> statementCaption(const QString& kind, LayoutReader reader, int index)
{
    const bool vendor = isVendor(kind);
    const bool dialog = reader == LayoutReader::Dialog;
    switch (index) {
    case 4:
        return kind;
    // The dialog gets an empty caption, the other readers one blank.
    case 17:
        return dialog ? QString() : QStringLiteral(" ");
    case 31:
        return vendor ? QStringLiteral("Receive #") : QStringLiteral("Invoice #");
    case 34:
        return dialog && vendor ? QStringLiteral("Applay Paid") : QStringLiteral("Paid Amount");
    case 35:
        return dialog && vendor ? QStringLiteral("Credit") : QStringLiteral("Balance Due");
    // In the dialog, 9 and 37 give an empty string; other readers fall through to the shared
    // table, which holds neither index, so they get nullopt.
    case 9:
    case 37:
        if (dialog)
            return QString();
        break;
    }
    return fromTable(statementCommon(), index);
}

std::optional<QString> documentLayoutCaption(const QString& kind, int index)
{
    // Index 6 is the kind word itself, e.g. "Invoice".
    if (index == 6)
        return kind;
    if (index == 26) {
        // For 26, "Receiver" in any letter case gets the order-number caption, and every other
        // document kind the date caption.
        if (kind.compare(QLatin1String("Receiver"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Purchase Order #:");
        return QStringLiteral("Expected Date:");
    }
    return fromTable(documentLayout(), index);
}

}

LayoutFamily LayoutDefaults::familyOf(const QString& kind)
{
    // A prefix test, so "Payment" and "PaymentVen" both land here. Only an exact "Vendor" or
    // "Customer" is a statement; anything else, an empty kind included, is a document.
    if (kind.startsWith(QLatin1String("Payment"), Qt::CaseInsensitive))
        return LayoutFamily::Payment;
    if (isVendor(kind) || kind.compare(QLatin1String("Customer"), Qt::CaseInsensitive) == 0)
        return LayoutFamily::Statement;
    return LayoutFamily::Document;
}

std::optional<QString> LayoutDefaults::caption(const QString& kind, LayoutReader reader, int index)
{
    const LayoutFamily family = familyOf(kind);
    // The HTML pages of statements and payments use their own tables, with 6 as the kind; document
    // pages go on below.
    if (reader == LayoutReader::Html && family != LayoutFamily::Document)
        return index == 6 ? std::optional<QString>(kind)
                          : fromTable(family == LayoutFamily::Statement ? statementPage() : paymentPage(), index);
    switch (family) {
    case LayoutFamily::Statement:
        return statementCaption(kind, reader, index);
    case LayoutFamily::Payment:
        // The payment dialog gets one blank for every index, 6 included.
        if (reader == LayoutReader::Dialog)
            return QStringLiteral(" ");
        return index == 6 ? std::optional<QString>(kind) : fromTable(paymentLayout(), index);
    case LayoutFamily::Document:
        break;
    }
    // The document and payment dialogs show a missing caption as one blank.
    if (reader == LayoutReader::Dialog)
        return QStringLiteral(" ");
    // The receiving list's page names the vendor's invoice where the printed
    // list keeps the shipping caption.
    if (reader == LayoutReader::Html && index == 5 && kind.compare(QLatin1String("Receiver"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Vendor Invoice:");
    // Worked case: "Receiver" read by the layout at 26 reaches here and gets "Purchase Order #:".
    return documentLayoutCaption(kind, index);
}

LayoutDefaults::Font LayoutDefaults::font(LayoutFamily family, LayoutReader reader, int n)
{
    // The pages: 12 points, not bold, for every role.
    if (reader == LayoutReader::Html)
        return {12, false};
    // Dialog sizes by font number: font 3 is 8 points; a number outside 1 to 6 gets 10.
    if (reader == LayoutReader::Dialog) {
        static const double sizes[] = {12, 10, 8, 10, 8, 8};
        return {n >= 1 && n <= 6 ? sizes[n - 1] : 10, false};
    }
    // Layout reader: font 1 is 14 bold for statements and 12 plain otherwise; every other number
    // is 10.
    if (n == 1)
        return family == LayoutFamily::Statement ? Font{14, true} : Font{12, false};
    // Statement table heads are bold unless their font says otherwise.
    if (n == 3 && family == LayoutFamily::Statement)
        return {10, true};
    return {10, false};
}
