/*
 * Small helpers that share no state: formatting and showing a connection's errors, a close prompt,
 * a column sum, a document's partner key, a blocking wait, path parts, the temp folder, mailto
 * links, and moving a file or picture through a record field. Database work goes through the
 * program's Database wrapper and Qt SQL rows. Messages and the desktop come from the application
 * context.
 */
#include "app/util/module1.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

namespace Module1 {

QString FormatConnectionErrors(const Database& connection)
{
    QString text;
    for (const DbError& e : connection.errors()) {
        QString number = e.number;
        // A number without a leading minus gets a space in that place, so the numbers line up: "3"
        // becomes " 3 - text" and "-2147217900" stays as it is. Each line ends in CR LF.
        if (!number.startsWith(QLatin1Char('-')))
            number.prepend(QLatin1Char(' '));
        text += number + QStringLiteral(" - ") + e.description + QStringLiteral("\r\n");
    }
    return text;
}

void ShowConnectionErrors(Database& connection)
{
    messages().info(FormatConnectionErrors(connection));
}

}

namespace Module1 {

bool ConfirmCloseWithoutSave()
{
    return messages().askYesNo(QStringLiteral("Are you sure you want to close the form without save?"),
                               QStringLiteral("Close without save "), 1000);
}

double SumColumn(QSqlQuery* rows, int column)
{
    if (!rows || !rows->isActive() || !rows->isSelect() || column < 0)
        return 0;
    // Before the first row, the sum starts at row one. Past the end, a scrollable query steps back
    // to its last row, while a forward-only one stays invalid and gives 0.
    if (rows->at() == QSql::BeforeFirstRow)
        rows->next();
    else if (rows->at() == QSql::AfterLastRow && !rows->isForwardOnly())
        rows->last();
    if (!rows->isValid())
        return 0;

    auto valueOf = [&] {
        const QVariant v = rows->value(column);
        return v.isNull() ? 0.0 : v.toDouble();
    };
    double sum = 0;
    if (rows->isForwardOnly()) {
        do
            sum += valueOf();
        while (rows->next());
        return sum;
    }
    // The current row is kept so the query can be sought back after summing from first(). Standing
    // on row 3 of 5, all five rows are summed and row 3 is current again.
    const int position = rows->at();
    if (rows->first()) {
        do
            sum += valueOf();
        while (rows->next());
    }
    rows->seek(position);
    return sum;
}

qint32 GetDocumentPartner(Database& db, const QString& kind, qint32 recordKey)
{
    static const struct {
        const char* kind;
        const char* sql;
    } queries[] = {
        {"Invoice", "Select Customer From Invoice where InvKey=?"},
        {"SOrder", "Select Customer From SOrder where InvKey=?"},
        {"POrder", "Select Vendor AS Customer From POrder where POrdKey=?"},
        {"Receiver", "Select Vendor AS Customer From Receiver where ReceiverKey=?"},
        {"Payment", "Select Customer From Payment where PaymentKey=?"},
        {"PaymentVen", "Select Customer From PaymentVen where PaymentKey=?"},
    };
    const char* sql = nullptr;
    // The kind must match an entry exactly, case included. An unknown kind or a closed connection
    // gives -1 before any query runs.
    for (const auto& q : queries)
        if (kind == QLatin1String(q.kind))
            sql = q.sql;
    if (!sql || !db.isOpen())
        return -1;
    DbQuery q = db.query(QString::fromLatin1(sql), {recordKey});
    if (!q || !q->next())
        return -1;
    const QVariant v = q->value(0);
    if (v.isNull())
        return -1;
    bool ok = false;
    const qlonglong partner = v.toLongLong(&ok);
    // The value is read as a 64-bit integer, so a key outside the qint32 range gives -1 instead of
    // being cut down.
    if (!ok || partner < std::numeric_limits<qint32>::min() || partner > std::numeric_limits<qint32>::max())
        return -1;
    return qint32(partner);
}

void Pause(qint32 seconds)
{
    // A steady clock, so a change of the wall clock (or midnight) cannot
    // shorten or stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(seconds, 0));
    // The loop rechecks the clock, so an early return of sleep_until still waits out the deadline.
    // A negative count is raised to 0 and returns at once.
    while (std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_until(deadline);
}

namespace {
qsizetype lastSeparator(const QString& path)
{
    // Takes the later of the two separator positions, or -1 when neither occurs. For
    // "C:\a/b\c.txt" that is 6, so the folder is "C:\a/b" and the name is "c.txt".
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}
}

QString ExtractFolder(const QString& path)
{
    const qsizetype sep = lastSeparator(path);
    return sep < 0 ? QString() : path.left(sep);
}

QString ExtractFileName(const QString& path)
{
    // With no separator, -1 + 1 = 0, so the whole path comes back. A trailing separator gives "".
    return path.mid(lastSeparator(path) + 1);
}

QString GetTempFolder()
{
    QString folder = QDir::tempPath();
    if (folder.isEmpty())
        return {};
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString MailToLink(const QString& address, const QString& subject, const QString& body)
{
    QString to = address;
    if (to.left(7).toLower() == QLatin1String("mailto:"))
        to = to.mid(7);
    QByteArray link = "mailto:" + QUrl::toPercentEncoding(to, "@,");
    if (!subject.isEmpty())
        link += "?subject=" + QUrl::toPercentEncoding(subject);
    if (!body.isEmpty())
        link += (subject.isEmpty() ? "?" : "&") + QByteArray("body=") + QUrl::toPercentEncoding(body);
    return QString::fromLatin1(link);
}

void SendMailTo(const QString& address, const QString& subject, const QString& body)
{
    desktop().openUrl(QUrl::fromEncoded(MailToLink(address, subject, body).toLatin1(), QUrl::StrictMode));
}

bool SaveFileToField(const QString& filePath, QSqlRecord* row, const QString& column)
{
    // A missing path or a folder fails before any open. The field is set only after the whole file
    // was read with no device error.
    if (!row || !QFileInfo(filePath).isFile())
        return false;
    const int index = row->indexOf(column);
    if (index < 0)
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    row->setValue(index, bytes);
    return true;
}

bool LoadPictureFromField(QImage& picture, const QSqlRecord* row, const QString& column)
{
    if (!row)
        return false;
    const int index = row->indexOf(column);
    if (index < 0)
        return false;
    const QVariant value = row->value(index);
    if (!value.isValid() || value.isNull())
        return false;
    const QByteArray bytes = value.toByteArray();
    // Two bytes or fewer count as no picture and clear the caller's image. Decoding goes into a
    // separate image, so a failed decode leaves the caller's image as it was.
    if (bytes.size() <= 2) {
        picture = QImage();
        return false;
    }
    QImage loaded;
    if (!loaded.loadFromData(bytes))
        return false;
    picture = loaded;
    return true;
}

}
