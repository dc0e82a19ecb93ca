#include "mail/mailformopener.h"

namespace {
class NoMailForm : public MailFormOpener {
public:
    void open(const Fill&, const QString&, const QString&, const QString&) override {}
};

std::unique_ptr<MailFormOpener>& installed()
{
    static std::unique_ptr<MailFormOpener> opener;
    return opener;
}
}

MailFormOpener& MailFormOpener::instance()
{
    std::unique_ptr<MailFormOpener>& opener = installed();
    if (!opener)
        opener = std::make_unique<NoMailForm>();
    return *opener;
}

std::unique_ptr<MailFormOpener> MailFormOpener::install(std::unique_ptr<MailFormOpener> opener)
{
    std::unique_ptr<MailFormOpener> old = std::move(installed());
    installed() = std::move(opener);
    return old;
}
