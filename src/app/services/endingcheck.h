#pragma once

// Whether the program is ending, for the services that must not wait on a
// person then (the boxes). The application context installs the check; the
// services sit below it and cannot ask it themselves.
namespace EndingCheck {
void install(bool (*ending)());
bool ending();
}
