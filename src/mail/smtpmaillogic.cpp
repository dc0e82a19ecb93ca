/*
 * Drives the mail window on top of an SmtpSession. The constructor turns each session signal into
 * a stored field plus a changed() signal. send() builds the session's Mail from the public
 * settings fields, and exit() closes everything for good. Recipients the session reports as done
 * are remembered against a key of the whole mail, so a repeated Send of the same mail skips them.
 */
#include "mail/smtpmaillogic.h"

SmtpMailLogic::SmtpMailLogic(const QString& iniPath, QObject* parent) : QObject(parent), m_session(iniPath)
{
    connect(&m_session, &SmtpSession::statusChanged, this, [this](const QString& status) {
        m_status = status;
        emit changed();
    });
    connect(&m_session, &SmtpSession::replyReceived, this, [this](const QString& reply) {
        m_log += reply + QLatin1Char('\n');
        emit changed();
    });
    connect(&m_session, &SmtpSession::progressChanged, this, [this](int width, int percent) {
        m_barWidth = width;
        m_percent = percent;
        emit changed();
    });
    // No changed() here: the list only steers the next send and is never shown.
    connect(&m_session, &SmtpSession::recipientDone, this, [this](const QString& recipient) {
        m_served << recipient;
    });
    connect(&m_session, &SmtpSession::finished, this, [this] { emit changed(); });
}

SmtpMailLogic::~SmtpMailLogic()
{
    exit();
}

void SmtpMailLogic::load()
{
    m_attachments.clear();
    if (!pbAttach.trimmed().isEmpty())
        m_attachments << pbAttach;
}

bool SmtpMailLogic::send(const QString& to, const QString& subject, const QString& body)
{
    if (m_closed || busy())
        return false;
    // The key of the mail is server, sender, subject, body and attachments joined with NUL. A
    // change to any of them clears the served list, so everyone gets the changed mail. The
    // recipients and the credentials are not part of the key.
    const QString thisMail = QStringList{pbMailServer, pbEmailFrom, subject, body, m_attachments.join(QLatin1Char('\n'))}
                                 .join(QChar(0));
    if (thisMail != m_servedMail) {
        m_served.clear();
        m_servedMail = thisMail;
    }
    QString remaining = to;
    // Only a valid To text is filtered; an invalid one goes on unchanged, so the session refuses
    // it in its box. The comparison ignores case, e.g. with a@x served, "A@X, b@y" leaves "b@y".
    if (const auto list = SmtpSession::recipients(to); list && !m_served.isEmpty()) {
        QStringList left;
        for (const QString& r : *list)
            if (!m_served.contains(r, Qt::CaseInsensitive))
                left << r;
        if (left.isEmpty()) {
            m_status = alreadySentText();
            emit changed();
            return false;
        }
        remaining = left.join(QLatin1Char(','));
    }
    SmtpSession::Mail mail;
    mail.server = pbMailServer;
    mail.from = pbEmailFrom;
    mail.to = remaining;
    mail.subject = subject;
    mail.body = body;
    mail.attachments = m_attachments;
    mail.user = strAuthUser;
    mail.password = strAuthPass;
    // The bar restarts at width 10, the width the session also reports once connected.
    m_barWidth = 10;
    m_percent = 0;
    const bool started = m_session.send(mail);
    emit changed();
    return started;
}

void SmtpMailLogic::exit()
{
    // Once closed, every later send() returns false at once.
    m_closed = true;
    m_session.abort();
    strAuthPass.clear();
}
