#pragma once
class QDialog;

// Every modal window of the program is run through this, so a test can
// drive the dialog and close it instead of blocking in exec().
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual int run(QDialog& dialog) = 0;
};
