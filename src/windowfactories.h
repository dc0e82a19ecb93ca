#pragma once

namespace Module1 {

// Installs the factories of the windows and pages the subsystems provide,
// so every window request and tab of the program reaches its window; one
// left out is reported as missing. It sits at the program's top, beside main(), so the
// application core knows none of the subsystems; main() hands it to the
// start-up, and tests call it to reach the real windows as the program does.
void InstallWindowFactories();

}
