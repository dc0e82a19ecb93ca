#pragma once
#include "mail/documenttohtml.h"
#include "mail/previewmailservice.h"
#include <QStringList>

// The program's pages, and a plain page for the kinds whose page the
// program does not build yet, so statements and payments take the same road.
class PagesOfEveryKind : public PreviewMailService {
public:
    QString toHtml(const QString& kind, const QList<qint32>& keys, const QDate& from, const QDate& to) override
    {
        const QString page = PreviewMailService::toHtml(kind, keys, from, to);
        if (!page.isEmpty() || DocumentToHtml::handles(kind))
            return page;
        QStringList texts;
        for (qint32 key : keys)
            texts << QString::number(key);
        return QStringLiteral("<html><body>%1 %2 %3 %4</body></html>")
            .arg(kind, texts.join(QLatin1Char(',')), from.toString(Qt::ISODate), to.toString(Qt::ISODate));
    }
};
