#include "app/core/windowfactories.h"
#include "lists/lists.h"

namespace Module1 {

void InstallWindowFactories()
{
    // One line per subsystem that brings windows of its own.
    Lists::InstallWindowFactories();
}

}
