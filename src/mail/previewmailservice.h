#pragma once
#include "mail/emaildocument.h"
#include "printing/previewmail.h"

struct Session;

// The HTML and e-mail subsystem's answer to the previews' Export and E-mail
// commands: the page of the preview's own batch of keys, built by kind.
class PreviewMailService : public PreviewMail {
public:
    // The pages are read on the connection handed, asked for at each use,
    // and styled by the settings file at iniPath; the session gives the
    // number formats and the company's mail settings.
    PreviewMailService(const Session& session, MailSender::Connection connection, QString iniPath)
        : m_session(session)
        , m_connection(std::move(connection))
        , m_iniPath(std::move(iniPath))
    {
    }

    QString toHtml(const QString& kind, const QList<qint32>& keys, const QDate& from, const QDate& to) override;
    void emailDocument(const QString& kind, const QList<qint32>& keys, qint32 key, const QDate& from,
                       const QDate& to) override;
    QString saveHtml(const QString& path, const QString& page) override;

private:
    const Session& m_session;
    MailSender::Connection m_connection;
    QString m_iniPath;
};
