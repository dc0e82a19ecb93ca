#pragma once
#include "mail/mailformopener.h"

// The mail window over the active window, run by the modal runner.
class SmtpMailFormOpener : public MailFormOpener {
public:
    void open(const Fill& fill, const QString& to, const QString& subject, const QString& body) override;

    // Makes the mail window the one the mail road opens.
    static void install();
};
