#pragma once
#include "printing/previewmail.h"

struct Session;

// The HTML and e-mail subsystem's answer to the previews' Export and E-mail
// commands: the page of the preview's own batch of keys, built by kind.
class PreviewMailService : public PreviewMail {
public:
    // The pages are read on the session's connection.
    explicit PreviewMailService(Session& session)
        : m_session(session)
    {
    }

    QString toHtml(const QString& kind, const QList<qint32>& keys, const QDate& from, const QDate& to) override;
    void emailDocument(const QString& kind, const QList<qint32>& keys, qint32 key, const QDate& from,
                       const QDate& to) override;
    QString saveHtml(const QString& path, const QString& page) override;

private:
    Session& m_session;
};
