#pragma once
class QDialog;

// Every modal window of the program is run through this, so a test can
// drive the dialog and close it instead of blocking in exec().
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Ends the database's open reads, then runs the dialog to its end.
    int run(QDialog& dialog);

protected:
    // The dialog itself, shown and answered.
    virtual int present(QDialog& dialog) = 0;
};
