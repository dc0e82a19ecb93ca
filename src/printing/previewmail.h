#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <memory>

// What the previews' Export and E-mail commands ask of the HTML and e-mail
// subsystem. Until that subsystem installs its own, a stub answers: no HTML
// and no mail, so both commands do nothing.
class PreviewMail {
public:
    virtual ~PreviewMail() = default;
    // The HTML of every key of the batch: documents, payments, or statements
    // for the period.
    virtual QString toHtml(const QString& kind, const QList<qint32>& keys, const QDate& from, const QDate& to) = 0;
    // Writes the HTML of the batch's keys and opens the mail window
    // addressed from `key`.
    virtual void emailDocument(const QString& kind, const QList<qint32>& keys, qint32 key, const QDate& from,
                               const QDate& to) = 0;
    // Writes a page toHtml gave into the file: "" when written, else why not.
    virtual QString saveHtml(const QString& path, const QString& page) = 0;

    static PreviewMail& instance();
    // Installs the real service (or a test's); nullptr puts the stub back.
    // Gives the one replaced.
    static std::unique_ptr<PreviewMail> install(std::unique_ptr<PreviewMail> service);
};
