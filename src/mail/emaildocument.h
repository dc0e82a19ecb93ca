#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// The road from a document, payment or statement on screen to the open mail
// window: its HTML page written to the data folder, the partner's address,
// subject and body, then the company's mail settings and the window.
class Database;
struct Session;

// Who sends: the own company's name and mail settings, copied, and where
// the connection is found. The mail window opens after a pause the caller's
// session need not outlive; the connection is asked for when it opens, so
// one the program replaced meanwhile is the one read.
struct MailSender {
    using Connection = std::function<Database*()>;
    Connection connection;
    QString companyName;
    QString companyEmail;
    QString companySmtp;

    // The session's company settings as they stand, with the connection the caller hands.
    static MailSender of(const Session& session, Connection connection);
};

namespace EmailDocument {

// kind: "Invoice", "Order", "POrder", "Receiver", "Payment", "PaymentVen",
// "Customer" or "Vendor"; keys: every record of the page (an editor's own
// key, a preview's batch); key: the record that gives address and number;
// from/to: a statement's period.
void Send(const MailSender& sender, const QString& kind, const QList<qint32>& keys, qint32 key,
                   const QDate& from, const QDate& to);

// Reads the Company row and opens the mail window, filled, through the
// modal runner; returns when the window is closed.
void ShowMailForm(const MailSender& sender, const QString& toAddress, const QString& body, const QString& subject,
                  const QString& attachmentPath);

// The pause between writing the page and opening the window; 0 opens it at
// once (tests).
void SetMailFormDelay(int milliseconds);

}
