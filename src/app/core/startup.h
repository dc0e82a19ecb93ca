#pragma once
class QApplication;

namespace Module1 {
// The program's start: data folder, application state, the main window.
// Returns the exit code of the event loop, or non-zero when the data folder
// cannot be made.
int Main(QApplication& app);

// Everything Main does before the event loop; false (after the message) when
// the program cannot go on.
bool StartUp();
}
