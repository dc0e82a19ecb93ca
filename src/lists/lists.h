#pragma once

// The lists subsystem's part of start-up.
namespace Lists {
// Installs the hosted card and document lists as the main window's list
// pages (the program's wiring installs their saved criteria).
void InstallWindowFactories();
}
