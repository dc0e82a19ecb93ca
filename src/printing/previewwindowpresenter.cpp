/*
 * Shows a PreviewLogic in a PreviewWindow parented to the main form. Modal runs a window on the
 * stack through modalRunner; Beside leaves a heap window that deletes itself when closed. print
 * uses no window, and install registers this presenter.
 */
#include "printing/previewwindowpresenter.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "printing/previewwindow.h"

void PreviewWindowPresenter::show(std::unique_ptr<PreviewLogic> logic, Show how)
{
    if (how == Show::Modal) {
        PreviewWindow window(std::move(logic), appState().MainForm);
        modalRunner().run(window);
        return;
    }
    auto* window = new PreviewWindow(std::move(logic), appState().MainForm);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::NonModal);
    window->show();
}

void PreviewWindowPresenter::print(PreviewLogic& logic)
{
    logic.print(appState().MainForm);
}

void PreviewWindowPresenter::install()
{
    PreviewPresenter::install(std::make_unique<PreviewWindowPresenter>());
}
