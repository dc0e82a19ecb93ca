#include "app/core/programexit.h"
#include <QCoreApplication>
#include <cstdlib>

void ProgramExit::exit(int code)
{
    // "At once": no other window's unload runs.
    std::exit(code);
}
