#pragma once

namespace Module1 {

// Installs the factories of the windows and pages the subsystems provide,
// so the main window's commands and tabs reach them instead of their
// placeholders. Called once at start-up; tests call it to reach the real
// windows the way the running program does.
void InstallWindowFactories();

}
