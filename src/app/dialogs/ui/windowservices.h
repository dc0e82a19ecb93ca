#pragma once

// The program's services that show windows: message boxes, the modal
// runner and the common dialogs, for every slot of the application context
// still empty, then the window ports and the other defaults.
void installWindowServices();

// What the lower layers ask through and the windows answer: the program's
// caption on the main window, the add-product question in the yes/no
// window, the main window a widget sits in; and the one path that takes
// every window's open cell or box before its commands (OpenEntry). The
// tests of windows install these too.
void installWindowPorts();
