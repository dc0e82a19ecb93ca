#include "app/core/appcontext.h"

AppContext& appContext()
{
    static AppContext context;
    return context;
}

void AppContext::installDefaults()
{
    if (!clock) clock = std::make_unique<Clock>();
    if (!desktop) desktop = std::make_unique<DesktopServices>();
    if (!programExit) programExit = std::make_unique<ProgramExit>();
    if (!processes) processes = std::make_unique<ProcessRunner>();
}
