/*
 * Gives PreviewMail's instance and install through an InstalledPort whose fallback, NoMail,
 * returns empty strings from toHtml and saveHtml and sends no mail, until another service is
 * installed.
 */
#include "printing/previewmail.h"
#include "app/core/installedport.h"

namespace {
class NoMail : public PreviewMail {
public:
    QString toHtml(const QString&, const QList<qint32>&, const QDate&, const QDate&) override { return {}; }
    void emailDocument(const QString&, const QList<qint32>&, qint32, const QDate&, const QDate&) override {}
    QString saveHtml(const QString&, const QString&) override { return {}; }
};

using Installed = InstalledPort<PreviewMail, NoMail>;
}

PreviewMail& PreviewMail::instance()
{
    return Installed::get();
}

std::unique_ptr<PreviewMail> PreviewMail::install(std::unique_ptr<PreviewMail> service)
{
    return Installed::install(std::move(service));
}
