/*
 * Builds a mailto: link in which the address, subject and body are each percent-encoded, and hands
 * it to the desktop to open.
 */
#include "app/util/mailto.h"
#include "app/core/appcontext.h"
#include <QByteArray>
#include <QUrl>

namespace MailTo {

QString MailToLink(const QString& address, const QString& subject, const QString& body)
{
    QString to = address;
    if (to.left(7).toLower() == QLatin1String("mailto:"))
        to = to.mid(7);
    // "@" and "," stay literal so an address or a comma-separated list reads as typed. A leading
    // "mailto:" in any case was stripped first, so it is not doubled.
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

}
