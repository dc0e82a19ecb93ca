/*
 * Holds one installed hook; starts() does nothing until one is installed.
 */
#include "app/services/userwait.h"

namespace {
void (*installed)() = nullptr;
}

namespace UserWait {

void install(void (*before)())
{
    installed = before;
}

void starts()
{
    if (installed)
        installed();
}

}
