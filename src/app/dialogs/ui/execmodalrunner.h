#pragma once
#include "app/services/modalrunner.h"

// The program's runner: the dialog's own exec(), the keyboard given back to
// the window it was opened from when it closes.
class ExecModalRunner : public ModalRunner {
protected:
    int present(QDialog& dialog) override;
};
