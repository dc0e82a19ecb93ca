#pragma once
#include <QString>

class Database;

// Whose document a stored document is.
namespace DocumentPartner {
// The party key of a document of kind "Invoice", "SOrder", "POrder",
// "Receiver", "Payment" or "PaymentVen" on the connection given; -1 for
// any other kind, no row, a Null party or any failure.
qint32 GetDocumentPartner(Database& db, const QString& kind, qint32 recordKey);
}
