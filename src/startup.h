#pragma once
class QApplication;

namespace Startup {
// The program's start: data folder, application state, then the program's
// wiring once the start-up has succeeded; `runMainWindow` shows the main
// window and runs until it closes. Returns its exit code, or non-zero when
// the data folder cannot be made.
int Main(QApplication& app, int (*runMainWindow)(QApplication& app));

// Everything Main does before the event loop; false (after the message) when
// the program cannot go on.
bool StartUp();
}
