#include "app/core/windowfactories.h"
#include "printing/printoptionswindows.h"

namespace Module1 {

void InstallWindowFactories()
{
    // One line per subsystem that brings windows of its own.
    Printing::installOptionsDialogs();
}

}
