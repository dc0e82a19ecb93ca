/*
 * Runs the customer and vendor card on the shared DocumentEditor, with the kind fixed at
 * construction: "Vendor" gives the vendor card and any other word the customer card. config binds
 * box indexes to columns and sets the captions, required fields and closing behaviour for the
 * editor, which does the loading and writing. Around it the card reads the account balance after
 * each load and trims the number before each save. It also copies billing lines to shipping and
 * opens mail and web addresses from the bound boxes.
 */
#include "documents/cards/partycard.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/db/connectionerrors.h"
#include "app/util/mailto.h"
#include "app/util/displayformat.h"
#include "documents/editor/documentkind.h"
#include <QRegularExpression>

namespace {

bool isVendorKind(const QString& kind) { return kind == QLatin1String("Vendor"); }

}

PartyCard::PartyCard(const QString& kind, Database& db, const Session& session, DocumentServices& services)
    : m_vendor(isVendorKind(kind))
    , m_editor(config(kind), db, session, services)
{
}

EditorConfig PartyCard::config(const QString& kind)
{
    EditorConfig c;
    c.kind = isVendorKind(kind) ? QStringLiteral("Vendor") : QStringLiteral("Customer");
    const QString number = isVendorKind(kind) ? QStringLiteral("VendorNomer") : QStringLiteral("CustomNomer");
    // Indexes 8 to 11 and 13 to 16 are the four billing and four shipping lines;
    // copyBillingToShipping depends on Billing1 + i and Shipping1 + i reaching these same columns.
    const QList<QPair<int, QString>> columns = {
        {Number, number}, {CompanyName, "CompanyName"}, {Group, "KeyCode"}, {Type, "Type"}, {Web, "Web"},
        {PaymentTerm, "PaymentTerm"}, {8, "BillingAddress1"}, {9, "BillingAddress2"}, {10, "BillingAddress3"},
        {11, "BillingAddress4"}, {Phone1, "Phone1"}, {13, "ShippAddress1"}, {14, "ShippAddress2"},
        {15, "ShippAddress3"}, {16, "ShippAddress4"}, {Phone2, "Phone2"}, {Email, "Email"},
        {Comments, "Comments"}, {Salesperson, "Salesperson"}};
    for (const auto& [box, column] : columns)
        c.boxes << BoxBinding{box, column, box};
    // Only the first line of each address gets a label.
    c.labels = {{Number, isVendorKind(kind) ? QStringLiteral("Vendor Number:") : QStringLiteral("Customer Number:")},
                {CompanyName, "Company Name:"}, {Group, "Group:"}, {Type, " Type:"}, {Web, "Web:"},
                {PaymentTerm, "PaymentTerm:"}, {8, "Billing Address:"}, {Phone1, "Phone1:"},
                {13, "Shipp Address:"}, {Phone2, "Phone2:"}, {Comments, "Comments:"}, {Salesperson, "Salesperson"}};
    c.numberBox = Number;
    c.numericFrom = 1;
    c.numericTo = 0;   // no number boxes to check
    c.taxes = EditorConfig::Taxes::None;
    c.numberOneWithoutLastNum = false;
    c.userCaptions = false;
    c.askBeforeClose = false;   // Cancel drops the changes
    c.required = {{CompanyName, QStringLiteral("You have forgotten to enter a  Company Name")}};
    return c;
}

QList<PartyCard::Check> PartyCard::checks() const
{
    // Only the second box's caption depends on the kind.
    return {{1, QStringLiteral("Hold"), QStringLiteral("Inactive Account:")},
            {2, QStringLiteral("PrintNotesInv"),
             m_vendor ? QStringLiteral("Print Comments on Receiv.List") : QStringLiteral("Print Comments on Invoice:")},
            {3, QStringLiteral("PrintNotesSt"), QStringLiteral("Print Comments on Order:")}};
}

bool PartyCard::load(const EditorRequest& request)
{
    // Cleared before the editor load, so a failed load or a view without a row leaves the balance
    // empty rather than the previous account's.
    m_balance = {};
    if (!m_editor.load(request))
        return false;
    readBalance();
    return true;
}

DocumentEditor::SaveResult PartyCard::save()
{
    HeaderBinder& b = m_editor.binder();
    // Trimmed in the box before the shared save, so the stored number has no outer spaces.
    b.setText(Number, b.text(Number).trimmed());
    return m_editor.save();
}

QString PartyCard::caption() const { return m_editor.kind().caption; }

QColor PartyCard::backColour() const
{
    // The colours as the two cards were designed (blue-green, light orange).
    return m_vendor ? QColor(0xFF, 0xC0, 0x80) : QColor(0x00, 0xC0, 0xC0);
}

// The customer card's own help page; the vendor card's is 1006.
int PartyCard::helpContext() const { return m_vendor ? 1006 : 1004; }

QString PartyCard::status() const
{
    return m_editor.isNew() ? QStringLiteral("Nem client") : QStringLiteral("Edit client information");
}

PartyCard::Balance PartyCard::balanceOf(const QVariant& due)
{
    // Null counts 0, shows as "0.00" and is not red; any value below 0 is red.
    const double value = due.isNull() ? 0 : due.toDouble();
    return {DisplayFormat::apply(value, QStringLiteral("0.00")), value < 0};
}

void PartyCard::readBalance()
{
    const QString view = m_vendor ? QStringLiteral("VendorBalance") : QStringLiteral("CustomerBalance");
    Database& db = m_editor.database();
    auto q = db.query(QStringLiteral("SELECT BalanceDue FROM %1 WHERE CustomerKey = ?").arg(view), {m_editor.key()});
    // On a failed query the balance stays as load cleared it.
    if (!q) {
        ConnectionErrors::ShowConnectionErrors(db);
        return;
    }
    if (q->next())
        m_balance = balanceOf(q->value(0));
}

void PartyCard::copyBillingToShipping()
{
    HeaderBinder& b = m_editor.binder();
    for (int i = 0; i < 4; ++i)
        b.setText(Shipping1 + i, b.text(Billing1 + i));
    // Marks the editor changed, so the copied lines count as an edit to save.
    m_editor.state().changed();
}

bool PartyCard::sendMail(const QString& mainCaption)
{
    const QString address = m_editor.binder().text(Email);
    // The "@" test runs on the raw text, and only the address handed to the mail client is
    // trimmed. The subject is "From " plus the caption, and the body is a single space.
    if (!address.contains(QLatin1Char('@')))
        return false;
    MailTo::SendMailTo(address.trimmed(), QStringLiteral("From ") + mainCaption, QStringLiteral(" "));
    return true;
}

std::optional<QUrl> PartyCard::webAddress(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.contains(QLatin1Char('.')))
        return std::nullopt;
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch m = scheme.match(t);
    QString address = t;
    if (m.hasMatch()) {
        const QString s = m.captured(1).toLower();
        if (s != QLatin1String("http") && s != QLatin1String("https"))
            return std::nullopt;
    } else {
        // A local path is never handed to the desktop.
        if (t.startsWith(QLatin1Char('/')) || t.startsWith(QLatin1Char('\\')) || t.startsWith(QLatin1Char('.'))
            || t.startsWith(QLatin1Char('~')))
            return std::nullopt;
        address = QStringLiteral("http://") + t;
    }
    const QUrl url(address, QUrl::StrictMode);
    // The parsed address must also have a host.
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool PartyCard::openWeb()
{
    const std::optional<QUrl> url = webAddress(m_editor.binder().text(Web));
    // When there is no usable address, nothing opens and false goes back to the caller.
    if (!url)
        return false;
    desktop().openUrl(*url);
    return true;
}
