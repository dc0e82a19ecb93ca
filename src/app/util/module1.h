#pragma once
#include <QByteArray>
#include <QString>
#include <QVariantList>

class Database;
class QImage;
class QSqlQuery;
class QSqlRecord;

namespace Module1 {
// Reports every provider error of a connection in one plain box: number,
// " - ", description, one per line.
void ShowConnectionErrors(Database& connection);
// The text ShowConnectionErrors shows.
QString FormatConnectionErrors(const Database& connection);

// "Close without save " question, No the default; true for Yes.
bool ConfirmCloseWithoutSave();


// Sum of one column (0 for the first) over every row, Null counted as 0;
// a scrollable query is put back on the row it stood on (its first row when
// it stood before it, its last when past it). A forward-only query can only
// give the rows still ahead of it (the current one included) and is left
// past its end. No query, or no row, gives 0.
double SumColumn(QSqlQuery* rows, int column);

// The party key of a document of kind "Invoice", "SOrder", "POrder",
// "Receiver", "Payment" or "PaymentVen" on the connection given; -1 for
// any other kind, no row, a Null party or any failure.
qint32 GetDocumentPartner(Database& db, const QString& kind, qint32 recordKey);

// Waits at least that many seconds without running the event loop.
void Pause(qint32 seconds);

// The text before the last "/" or "\" ("" when the path has none).
QString ExtractFolder(const QString& path);
// The text after the last "/" or "\" (the whole path when it has none).
QString ExtractFileName(const QString& path);

// The system's temporary folder with a trailing "/", or "" when there is none.
QString GetTempFolder();

// Opens the user's mail program on a mailto: link; every part is
// percent-encoded, so "?", "&" or line breaks in a text stay that text.
void SendMailTo(const QString& address, const QString& subject, const QString& body);
// The link SendMailTo opens.
QString MailToLink(const QString& address, const QString& subject, const QString& body);

// Reads the whole file into the named column of `row` (replacing its value);
// false when there is no row, no such column, or the file is missing or
// unreadable. The row is not saved here.
bool SaveFileToField(const QString& filePath, QSqlRecord* row, const QString& column);
// Loads the picture held in the named column of `row` into `picture`.
// More than 2 bytes that form a picture: loaded, true. 2 bytes or fewer:
// the picture is cleared, false. No row, no such column, a Null value or
// bytes that are no picture: false and the picture is left as it was.
bool LoadPictureFromField(QImage& picture, const QSqlRecord* row, const QString& column);
}
