/*
 * Opens one mail window over the active window. The caller's fill sets up its logic, load then
 * shows the texts, and the modal runner runs it.
 */
#include "mail/ui/smtpmailformopener.h"
#include "app/core/appcontext.h"
#include "mail/ui/smtpmail.h"
#include <QApplication>

void SmtpMailFormOpener::open(const Fill& fill, const QString& to, const QString& subject, const QString& body)
{
    SMTPmail window(QApplication::activeWindow());
    fill(window.logic());
    window.load(to, subject, body);
    modalRunner().run(window);
}

void SmtpMailFormOpener::install()
{
    MailFormOpener::install(std::make_unique<SmtpMailFormOpener>());
}
