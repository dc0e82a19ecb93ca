/*
 * Opens previews over the main window. A modal preview lives on the stack and runs through the
 * modal runner; a modeless preview lives on the heap and frees itself when closed. install
 * registers this presenter with PreviewPresenter.
 */
#include "printing/ui/previewwindowpresenter.h"
#include "app/core/appcontext.h"
#include "app/core/mainwindowport.h"
#include "printing/ui/previewwindow.h"
#include <QApplication>

void PreviewWindowPresenter::show(std::unique_ptr<PreviewLogic> logic, Show how)
{
    if (how == Show::Modal) {
        PreviewWindow window(std::move(logic), MainWindowPort::owner());
        modalRunner().run(window);
        return;
    }
    QWidget* owner = MainWindowPort::owner();
    auto* window = new PreviewWindow(std::move(logic), owner);
    // WA_DeleteOnClose frees the window when it closes, since nothing else keeps the pointer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::NonModal);
    // Closed with the keyboard gone nowhere (no window manager hands it on),
    // the window it showed beside takes it back.
    if (owner) {
        QObject::connect(window, &QDialog::finished, owner, [owner, window] {
            const QWidget* active = QApplication::activeWindow();
            if ((!active || active == window) && owner->isVisible())
                owner->activateWindow();
        });
    }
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
