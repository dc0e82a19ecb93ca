#include "printing/previewpresenter.h"
#include "printing/previewlogic.h"

namespace {
class NoPresenter : public PreviewPresenter {
public:
    void show(std::unique_ptr<PreviewLogic>, Show) override {}
    void print(PreviewLogic&) override {}
};

std::unique_ptr<PreviewPresenter>& installed()
{
    static std::unique_ptr<PreviewPresenter> presenter;
    return presenter;
}
}

PreviewPresenter& PreviewPresenter::instance()
{
    std::unique_ptr<PreviewPresenter>& presenter = installed();
    if (!presenter)
        presenter = std::make_unique<NoPresenter>();
    return *presenter;
}

std::unique_ptr<PreviewPresenter> PreviewPresenter::install(std::unique_ptr<PreviewPresenter> presenter)
{
    std::unique_ptr<PreviewPresenter> old = std::move(installed());
    installed() = std::move(presenter);
    return old;
}
