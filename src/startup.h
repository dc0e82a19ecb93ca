#pragma once
class QApplication;

namespace Module1 {
// The program's start: data folder, application state, then the windows
// the program's top brings: `installWindows` installs the subsystems'
// windows once the start-up has succeeded, `runMainWindow` shows the main
// window and runs until it closes. Returns its exit code, or non-zero when
// the data folder cannot be made.
int Main(QApplication& app, void (*installWindows)(), int (*runMainWindow)(QApplication& app));

// Everything Main does before the event loop; false (after the message) when
// the program cannot go on.
bool StartUp();
}
