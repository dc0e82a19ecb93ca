/*
 * Takes a document, payment or statement on screen to a filled mail window. Send checks the
 * connection, then has prepare() write the kind's HTML page to the data folder and look up the
 * partner's address and number. It builds the subject and body, then calls ShowMailForm at once or
 * after the pause held in g_delay. ShowMailForm reads the company row for SMTP authentication,
 * finishes that read, and opens the window through MailFormOpener with a callback that fills it.
 * SetMailFormDelay changes the shared pause for every later Send.
 */
#include "mail/emaildocument.h"
#include "app/security/mailpassword.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/session.h"
#include "app/db/database.h"
#include "app/util/conversions.h"
#include "app/db/connectionerrors.h"
#include "app/util/waitcursor.h"
#include "mail/htmlwriter.h"
#include "mail/mailformopener.h"
#include "mail/smtpmaillogic.h"
#include "printing/previewmail.h"
#include <QCoreApplication>
#include <QHash>

namespace {

// Milliseconds between writing the page and opening the mail window; zero or less opens it at
// once.
int g_delay = 3000;

// The partner and number of one record of a kind; statements have none.
QString partnerQuery(const QString& kind)
{
    // Each query aliases the number to InvNomer and returns Email, the two columns prepare()
    // reads. The partner joins are LEFT, so a record without a partner still gives a row.
    static const QHash<QString, QString> queries{
        {QStringLiteral("Invoice"),
         QStringLiteral("SELECT Invoice.InvKey,Invoice.InvNomer, Invoice.Customer, Customer.CompanyName, Customer.Email"
                        " FROM Invoice LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey"
                        " WHERE Invoice.InvKey=?")},
        {QStringLiteral("Order"),
         QStringLiteral("SELECT SOrder.InvKey,SOrder.InvNomer, SOrder.Customer, Customer.CompanyName, Customer.Email"
                        " FROM SOrder LEFT JOIN Customer ON SOrder.Customer = Customer.CustomerKey"
                        " WHERE SOrder.InvKey=?")},
        {QStringLiteral("POrder"),
         QStringLiteral("SELECT POrder.POrdKey,POrder.POrdNomer as InvNomer, POrder.Vendor, Vendor.CompanyName, Vendor.Email"
                        " FROM POrder LEFT JOIN Vendor ON POrder.Vendor = Vendor.VendorKey"
                        " WHERE POrder.POrdKey=?")},
        {QStringLiteral("Receiver"),
         QStringLiteral("SELECT Receiver.ReceiverKey,Receiver.ReceiverNomer as InvNomer, Receiver.Vendor, "
                        "Vendor.CompanyName, Vendor.Email"
                        " FROM Receiver LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey"
                        " WHERE Receiver.ReceiverKey=?")},
        {QStringLiteral("Payment"),
         QStringLiteral("SELECT Payment.PaymentKey,Payment.PaymentNomer as InvNomer, Payment.Customer, "
                        "Customer.CompanyName, Customer.Email"
                        " FROM Payment LEFT JOIN Customer ON Payment.Customer = Customer.CustomerKey"
                        " WHERE Payment.PaymentKey=?")},
        {QStringLiteral("PaymentVen"),
         QStringLiteral("SELECT PaymentVen.PaymentKey,PaymentVen.PaymentNomer as InvNomer, PaymentVen.Customer, "
                        "Vendor.CompanyName, Vendor.Email"
                        " FROM PaymentVen LEFT JOIN Vendor ON PaymentVen.Customer = Vendor.VendorKey"
                        " WHERE PaymentVen.PaymentKey=?")},
    };
    // A kind with no entry, statements included, gives an empty query, so no address or number is
    // looked up.
    return queries.value(kind);
}

bool isStatement(const QString& kind)
{
    // Customer and Vendor are statements, whose subject carries no number.
    return kind == QLatin1String("Customer") || kind == QLatin1String("Vendor");
}

// The page written and the partner found; `error` set when the file could
// not be written, `ok` false for a silent stop.
struct Prepared {
    // Stays false on every early return of prepare(), so only a written file lets Send go on.
    bool ok = false;
    QString address, number, path, error;
};

Prepared prepare(Database& db, const QString& kind, const QList<qint32>& keys, qint32 key, const QDate& from,
                 const QDate& to)
{
    WaitCursor wait;
    Prepared p;
    // The page by kind through the service the previews' Export uses.
    const QString html = PreviewMail::instance().toHtml(kind, keys, from, to);
    // A page shorter than two characters after trimming, such as the empty page of a missing
    // document, stops with no message.
    if (html.trimmed().size() < 2)
        return p;
    const QString sql = partnerQuery(kind);
    // A key of zero or below, or a kind without a query, leaves address and number empty but still
    // writes the page.
    if (key > 0 && !sql.isEmpty()) {
        auto q = db.query(sql, {key});
        if (!q) {
            // A failed partner read shows the connection's errors and stops before any file is
            // written.
            ConnectionErrors::ShowConnectionErrors(db);
            return p;
        }
        // With no matching row, address and number stay empty.
        if (q->next()) {
            p.address = BlankToSpace(q->value(QStringLiteral("Email"))).toString();
            p.number = BlankToSpace(q->value(QStringLiteral("InvNomer"))).toString();
        }
    }
    // The path depends only on the kind, so every send of a kind writes to the same file name.
    p.path = appState().dataFile(kind + QStringLiteral(".htm"));
    p.error = HtmlWriter::save(p.path, html);
    // HtmlWriter::save reports failure as a non-empty message, which Send shows before stopping.
    p.ok = p.error.isEmpty();
    return p;
}

}

// The company name, e-mail and SMTP server are copied now, so later changes to the session do not
// reach a delayed window.
MailSender MailSender::of(const Session& session, Connection connection)
{
    return {std::move(connection), session.OwnCompanyName, session.OwnCompanyEmail, session.OwnCompanySmtp};
}

namespace EmailDocument {

void SetMailFormDelay(int milliseconds)
{
    g_delay = milliseconds;
}

void Send(const MailSender& sender, const QString& kind, const QList<qint32>& keys, qint32 key,
                   const QDate& from, const QDate& to)
{
    // The connection is asked for on each call; a missing callback or a null connection ends
    // silently.
    Database* db = sender.connection ? sender.connection() : nullptr;
    if (!db)
        return;
    // A connection still lost: its own words, never silence.
    if (!db->usable()) {
        ConnectionErrors::ShowConnectionErrors(*db);
        db->clearErrors();
        return;
    }
    const Prepared p = prepare(*db, kind, keys, key, from, to);
    if (!p.error.isEmpty())
        messages().info(p.error);
    if (!p.ok)
        return;
    // Statements get a fixed subject. Other kinds read as kind, " # ", then the number, e.g.
    // "Invoice # 15".
    const QString subject = isStatement(kind) ? QStringLiteral("Statement ") : kind + QStringLiteral(" # ") + p.number;
    const QString body = kind + QStringLiteral(" # ") + p.number + QStringLiteral(" from ") + sender.companyName;
    if (g_delay <= 0) {
        ShowMailForm(sender, p.address, body, subject, p.path);
        return;
    }
    // The pause lets other windows go on; nothing waits in a loop for it.
    appClock().callAfter(g_delay, QCoreApplication::instance(), [sender, address = p.address, body, subject, path = p.path] {
        ShowMailForm(sender, address, body, subject, path);
    });
}

void ShowMailForm(const MailSender& sender, const QString& toAddress, const QString& body, const QString& subject,
                  const QString& attachmentPath)
{
    // The connection is fetched again here, so after a delay it may be another one than Send used.
    Database* db = sender.connection ? sender.connection() : nullptr;
    if (!db)
        return;
    QString user, password;
    {
        auto q = db->query(QStringLiteral("select * from company"));
        if (!q) {
            ConnectionErrors::ShowConnectionErrors(*db);
            return;
        }
        const bool found = q->next();
        // Read at each call: a Null "Use authentication" counts as off.
        const QVariant authentication = found ? q->value(QStringLiteral("DefaultEmail")) : QVariant();
        // Credentials are read only when an SMTP server is set and DefaultEmail holds a non-zero
        // value; otherwise user and password stay empty.
        if (!sender.companySmtp.trimmed().isEmpty() && !authentication.isNull() && authentication.toInt() != 0) {
            user = BlankToSpace(q->value(QStringLiteral("PaymentTerm"))).toString();
            password = MailPassword::recover(BlankToSpace(q->value(QStringLiteral("Type"))).toString());
        }
        // The read ends before any box: on a file it would hold every other
        // program's save for as long as the box stays open.
        q->finish();
        // A missing company row is reported only after the query is finished.
        if (!found) {
            messages().info(QStringLiteral("Note the SMTP server in settings of the  your Company"));
            return;
        }
    }
    // This check uses the copied SMTP server, not the row just read.
    if (sender.companySmtp.trimmed().isEmpty()) {
        messages().info(QStringLiteral("Note the SMTP in settings of the  your Company"));
        return;
    }
    // fill runs inside the opener and clears the local password once it has handed it over. The
    // clear after open() covers the case where fill is not called.
    const auto fill = [&](SmtpMailLogic& mail) {
        mail.pbAttach = attachmentPath;
        mail.pbEmailFrom = sender.companyEmail;
        mail.pbMailServer = sender.companySmtp;
        mail.strAuthUser = user;
        mail.strAuthPass = password;
        password.clear();
    };
    MailFormOpener::instance().open(fill, toAddress, subject, body);
    password.clear();
}

}
