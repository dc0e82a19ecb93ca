#pragma once
#include <QString>

class Database;

// The database helpers of Module1.
namespace Module1 {
// Reports every provider error of a connection in one plain box: number,
// " - ", description, one per line.
void ShowConnectionErrors(Database& connection);
// The text ShowConnectionErrors shows.
QString FormatConnectionErrors(const Database& connection);

// The party key of a document of kind "Invoice", "SOrder", "POrder",
// "Receiver", "Payment" or "PaymentVen" on the connection given; -1 for
// any other kind, no row, a Null party or any failure.
qint32 GetDocumentPartner(Database& db, const QString& kind, qint32 recordKey);
}
