/*
 * Routes a preview's Export command to the first HTML builder whose handles() accepts the kind,
 * tried in the order payment, statement, document, and passes E-mail and Save on to EmailDocument
 * and HtmlWriter. The database is fetched through m_connection at each call, and only the
 * statement builder takes the date range.
 */
#include "mail/previewmailservice.h"
#include "app/db/session.h"
#include "app/db/database.h"
#include "app/db/connectionerrors.h"
#include "mail/documenttohtml.h"
#include "mail/emaildocument.h"
#include "mail/htmlwriter.h"
#include "mail/paymenttohtml.h"
#include "mail/statementtohtml.h"

QString PreviewMailService::toHtml(const QString& kind, const QList<qint32>& keys, const QDate& from, const QDate& to)
{
    Database* db = m_connection();
    // No connection gives an empty page and shows nothing; an unknown kind gives the same.
    if (!db)
        return {};
    std::optional<QString> page;
    if (PaymentToHtml::handles(kind))
        page = PaymentToHtml(*db, m_session.formats(), m_iniPath, kind).page(keys);
    else if (StatementToHtml::handles(kind))
        page = StatementToHtml(*db, m_session.formats(), m_iniPath, kind).page(keys, from, to);
    else if (DocumentToHtml::handles(kind))
        page = DocumentToHtml(*db, m_session.formats(), m_iniPath, kind).page(keys);
    else
        return {};
    if (!page) {
        // A failed read: the provider's words, and nothing to export.
        ConnectionErrors::ShowConnectionErrors(*db);
        return {};
    }
    // This can still be an empty string without any error: PaymentToHtml gives "" when a key's
    // payment is missing.
    return *page;
}

void PreviewMailService::emailDocument(const QString& kind, const QList<qint32>& keys, qint32 key, const QDate& from,
                                       const QDate& to)
{
    EmailDocument::Send(MailSender::of(m_session, m_connection), kind, keys, key, from, to);
}

QString PreviewMailService::saveHtml(const QString& path, const QString& page)
{
    return HtmlWriter::save(path, page);
}
