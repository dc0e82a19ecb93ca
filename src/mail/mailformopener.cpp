/*
 * Forwards instance and install to InstalledPort, paired with NoMailForm, an opener whose open
 * ignores the fill, recipient, subject and body and opens nothing.
 */
#include "mail/mailformopener.h"
#include "app/core/installedport.h"

namespace {
class NoMailForm : public MailFormOpener {
public:
    void open(const Fill&, const QString&, const QString&, const QString&) override {}
};

using Installed = InstalledPort<MailFormOpener, NoMailForm>;
}

MailFormOpener& MailFormOpener::instance()
{
    return Installed::get();
}

std::unique_ptr<MailFormOpener> MailFormOpener::install(std::unique_ptr<MailFormOpener> opener)
{
    return Installed::install(std::move(opener));
}
