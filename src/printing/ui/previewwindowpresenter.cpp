#include "printing/ui/previewwindowpresenter.h"
#include "app/core/appcontext.h"
#include "app/core/mainwindowport.h"
#include "printing/ui/previewwindow.h"

void PreviewWindowPresenter::show(std::unique_ptr<PreviewLogic> logic, Show how)
{
    if (how == Show::Modal) {
        PreviewWindow window(std::move(logic), MainWindowPort::owner());
        modalRunner().run(window);
        return;
    }
    auto* window = new PreviewWindow(std::move(logic), MainWindowPort::owner());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::NonModal);
    window->show();
}

void PreviewWindowPresenter::print(PreviewLogic& logic)
{
    logic.print(MainWindowPort::owner());
}

void PreviewWindowPresenter::install()
{
    PreviewPresenter::install(std::make_unique<PreviewWindowPresenter>());
}
