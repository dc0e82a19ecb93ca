#pragma once
#include "printing/previewpresenter.h"

// The previews in their window over the main window; printing without a
// window shows the print dialog over the main window.
class PreviewWindowPresenter : public PreviewPresenter {
public:
    void show(std::unique_ptr<PreviewLogic> logic, Show how) override;
    void print(PreviewLogic& logic) override;

    // Makes the preview window the one the previews open in.
    static void install();
};
