#pragma once
#include "app/services/modalrunner.h"

// The program's runner: the dialog's own exec().
class ExecModalRunner : public ModalRunner {
public:
    int run(QDialog& dialog) override;
};
