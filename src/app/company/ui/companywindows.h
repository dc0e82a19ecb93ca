#pragma once

// The company page of tab 1 and the Security window, installed as the
// main window's page and dialog.
namespace CompanyWindows {
void Install();
}
