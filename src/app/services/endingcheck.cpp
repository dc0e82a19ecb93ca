/*
 * Holds one installed function pointer; ending() answers false until one is installed.
 */
#include "app/services/endingcheck.h"

namespace {
bool (*installed)() = nullptr;
}

namespace EndingCheck {

void install(bool (*ending)())
{
    installed = ending;
}

bool ending()
{
    return installed && installed();
}

}
