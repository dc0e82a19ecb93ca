/*
 * Supplies the program-wide printer through InstalledPort, which returns the installed target or
 * the NoPrinter fallback. The fallback keeps a page layout, so orientation changes still show in
 * pageLayout. It never opens a dialog, ignores copy counts and gives no device, so callers must
 * cope with a null device.
 */
#include "printing/printtarget.h"
#include "app/core/installedport.h"
#include <QLocale>
#include <QPageSize>

namespace {
// No printer installed: the locale's paper, no dialog, no device.
class NoPrinter : public PrintTarget {
public:
    QPageLayout pageLayout() const override { return m_layout; }
    void setPageOrientation(QPageLayout::Orientation orientation) override { m_layout.setOrientation(orientation); }
    std::optional<Choice> choosePages(QWidget*, int) override { return std::nullopt; }
    bool pageSetup(QWidget*) override { return false; }
    void setCopyCount(int) override {}
    QPagedPaintDevice* device() override { return nullptr; }
    void abandonJob() override {}

private:
    // Letter for US imperial locales and A4 otherwise, portrait with zero margins.
    QPageLayout m_layout{QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                                       ? QPageSize::Letter
                                       : QPageSize::A4),
                         QPageLayout::Portrait, QMarginsF()};
};

using Installed = InstalledPort<PrintTarget, NoPrinter>;
}

PrintTarget& PrintTarget::program()
{
    return Installed::get();
}

std::unique_ptr<PrintTarget> PrintTarget::install(std::unique_ptr<PrintTarget> target)
{
    return Installed::install(std::move(target));
}
