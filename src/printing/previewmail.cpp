#include "printing/previewmail.h"

namespace {
class NoMail : public PreviewMail {
public:
    QString toHtml(const QString&, const QList<qint32>&, const QDate&, const QDate&) override { return {}; }
    void emailDocument(const QString&, const QList<qint32>&, qint32, const QDate&, const QDate&) override {}
    QString saveHtml(const QString&, const QString&) override { return {}; }
};

std::unique_ptr<PreviewMail>& slot()
{
    static std::unique_ptr<PreviewMail> service = std::make_unique<NoMail>();
    return service;
}
}

PreviewMail& PreviewMail::instance()
{
    return *slot();
}

void PreviewMail::install(std::unique_ptr<PreviewMail> service)
{
    slot() = service ? std::move(service) : std::make_unique<NoMail>();
}
