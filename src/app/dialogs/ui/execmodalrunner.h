#pragma once
#include "app/services/modalrunner.h"

// The program's runner: the dialog's own exec(), once the database's open
// reads have ended.
class ExecModalRunner : public ModalRunner {
public:
    int run(QDialog& dialog) override;
};
