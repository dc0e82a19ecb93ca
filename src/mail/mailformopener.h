#pragma once
#include <QString>
#include <functional>
#include <memory>

class SmtpMailLogic;

// Opens the mail window for the road from a document to a mail: the caller
// fills the window's logic (sender, server, attachment, login), the window
// shows the recipient, subject and body and returns when it is closed. The
// windows' wiring installs the real one; until then no window opens.
class MailFormOpener {
public:
    using Fill = std::function<void(SmtpMailLogic&)>;

    virtual ~MailFormOpener() = default;
    virtual void open(const Fill& fill, const QString& to, const QString& subject, const QString& body) = 0;

    static MailFormOpener& instance();
    // Installs the opener (nullptr: none again); gives the one replaced.
    static std::unique_ptr<MailFormOpener> install(std::unique_ptr<MailFormOpener> opener);
};
