#pragma once
#include "mail/smtpsession.h"
#include <QObject>
#include <QString>
#include <QStringList>

// What the mail window does, without widgets: the opener's settings, the
// attachment list of its load, Send through the SMTP session, the status,
// the server's log and the progress it shows, and Exit.
class SmtpMailLogic : public QObject {
    Q_OBJECT
public:
    // The SMTP session reads its settings from the file at iniPath.
    explicit SmtpMailLogic(const QString& iniPath, QObject* parent = nullptr);
    ~SmtpMailLogic() override;

    // Set by the opener before the window loads.
    QString pbAttach;     // the file to attach; blank for none
    QString pbMailServer; // "host" or "host:port"
    QString pbEmailFrom;
    QString strAuthUser;
    QString strAuthPass;  // in memory only, forgotten at exit

    // The window's load: the attachment list from pbAttach.
    void load();
    const QStringList& attachments() const { return m_attachments; }

    // Send: the mail to every recipient of the To text in turn, less those
    // this window already served the same mail. False when nothing was
    // started (a bad To text is refused in a box, other reasons stand in the
    // status).
    bool send(const QString& to, const QString& subject, const QString& body);
    // Exit and unload: the connection closed, nothing more sent or shown,
    // the password forgotten.
    void exit();

    bool busy() const { return m_session.isBusy(); }
    QString status() const { return m_status; }
    QString log() const { return m_log; }
    // Width of the bar over the 3300-twip track, and the percent beside it.
    int barWidth() const { return m_barWidth; }
    int percent() const { return m_percent; }

    SmtpSession& session() { return m_session; }

    static QString alreadySentText() { return QStringLiteral("Email has already been sent to every recipient."); }

signals:
    // Status, log, progress or the busy state changed.
    void changed();

private:
    SmtpSession m_session;
    QStringList m_attachments;
    QString m_status;
    QString m_log;
    // Who has the mail already, and the mail they have: a Send after a
    // refused recipient goes on to the others only.
    QStringList m_served;
    QString m_servedMail;
    int m_barWidth = 0;
    int m_percent = 0;
    bool m_closed = false;
};
