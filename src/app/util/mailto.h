#pragma once
#include <QString>

// A message handed to the user's own mail program.
namespace MailTo {
// Opens the user's mail program on a mailto: link; every part is
// percent-encoded, so "?", "&" or line breaks in a text stay that text.
void SendMailTo(const QString& address, const QString& subject, const QString& body);
// The link SendMailTo opens.
QString MailToLink(const QString& address, const QString& subject, const QString& body);
}
