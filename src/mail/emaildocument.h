#pragma once
#include <QDate>
#include <QList>
#include <QString>

// The road from a document, payment or statement on screen to the open mail
// window: its HTML page written to the data folder, the partner's address,
// subject and body, then the company's mail settings and the window.
struct Session;

namespace Module1 {

// kind: "Invoice", "Order", "POrder", "Receiver", "Payment", "PaymentVen",
// "Customer" or "Vendor"; keys: every record of the page (an editor's own
// key, a preview's batch); key: the record that gives address and number;
// from/to: a statement's period. The session gives the connection, the
// company's name and mail settings, and outlives the mail window's pause.
void EmailDocument(Session& session, const QString& kind, const QList<qint32>& keys, qint32 key, const QDate& from, const QDate& to);

// Reads the Company row and opens the mail window, filled, through the
// modal runner; returns when the window is closed.
void ShowMailForm(Session& session, const QString& toAddress, const QString& body, const QString& subject,
                  const QString& attachmentPath);

// The pause between writing the page and opening the window; 0 opens it at
// once (tests).
void SetMailFormDelay(int milliseconds);

}
