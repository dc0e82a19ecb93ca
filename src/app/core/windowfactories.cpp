#include "app/core/windowfactories.h"
#include "app/company/companywindows.h"
#include "printing/printoptionswindows.h"

namespace Module1 {

void InstallWindowFactories()
{
    // One line per subsystem that brings windows of its own.
    CompanyWindows::Install();
    Printing::installOptionsDialogs();
}

}
