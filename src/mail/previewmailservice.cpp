#include "mail/previewmailservice.h"
#include "app/core/appstate.h"
#include "app/db/database.h"
#include "app/util/module1.h"
#include "mail/documenttohtml.h"
#include "mail/emaildocument.h"

QString PreviewMailService::toHtml(const QString& kind, const QList<qint32>& keys, const QDate&, const QDate&)
{
    Database* db = appState().DbConnection.get();
    if (!db || !db->isOpen() || !DocumentToHtml::handles(kind))
        return {};
    const std::optional<QString> page = DocumentToHtml(*db, kind).page(keys);
    if (!page) {
        // A failed read: the provider's words, and nothing to export.
        Module1::ShowConnectionErrors(*db);
        return {};
    }
    return *page;
}

void PreviewMailService::emailDocument(const QString& kind, const QList<qint32>& keys, qint32 key, const QDate& from,
                                       const QDate& to)
{
    Module1::EmailDocument(kind, keys, key, from, to);
}

void PreviewMailService::install()
{
    PreviewMail::install(std::make_unique<PreviewMailService>());
}
