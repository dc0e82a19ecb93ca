/*
 * Gives PreviewPresenter's instance and install through an InstalledPort whose fallback,
 * NoPresenter, shows and prints nothing.
 */
#include "printing/previewpresenter.h"
#include "app/core/installedport.h"
#include "printing/previewlogic.h"

namespace {
class NoPresenter : public PreviewPresenter {
public:
    // The logic passed by value is destroyed when this returns.
    void show(std::unique_ptr<PreviewLogic>, Show) override {}
    void print(PreviewLogic&) override {}
};

using Installed = InstalledPort<PreviewPresenter, NoPresenter>;
}

PreviewPresenter& PreviewPresenter::instance()
{
    return Installed::get();
}

std::unique_ptr<PreviewPresenter> PreviewPresenter::install(std::unique_ptr<PreviewPresenter> presenter)
{
    return Installed::install(std::move(presenter));
}
