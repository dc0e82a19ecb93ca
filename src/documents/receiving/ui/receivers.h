#pragma once

// The receiving-list editor's place in the program: the "Receiver" window
// of the main window's commands and of the lists.
namespace Receivers {
void install();
}
