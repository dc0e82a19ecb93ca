#pragma once
class QApplication;

namespace Module1 {
// The program's start: data folder, application state, the main window.
// `installWindows` installs the subsystems' windows once the start-up has
// succeeded. Returns the exit code of the event loop, or non-zero when the
// data folder cannot be made.
int Main(QApplication& app, void (*installWindows)());

// Everything Main does before the event loop; false (after the message) when
// the program cannot go on.
bool StartUp();
}
