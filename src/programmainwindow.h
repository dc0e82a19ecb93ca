#pragma once
class QApplication;

namespace ProgramMainWindow {

// The program's main window: made, made current for the rest of the
// program, shown, and run until it closes (or a signal ends the program);
// then torn down before the connection. Returns the exit code.
int run(QApplication& app);

}
