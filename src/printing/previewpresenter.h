#pragma once
#include <memory>

class PreviewLogic;

// Where a preview goes once its logic is made: the preview window, modal or
// beside the main window, or straight to the printer. The windows' wiring
// installs the real one; until then nothing is shown or printed.
class PreviewPresenter {
public:
    enum class Show { Modal, Beside };

    virtual ~PreviewPresenter() = default;
    virtual void show(std::unique_ptr<PreviewLogic> logic, Show how) = 0;
    // The Print command without a window, its dialogs over the main window.
    virtual void print(PreviewLogic& logic) = 0;

    static PreviewPresenter& instance();
    // Installs the presenter (nullptr: none again); gives the one replaced.
    static std::unique_ptr<PreviewPresenter> install(std::unique_ptr<PreviewPresenter> presenter);
};
