/*
 * Owns the single AppContext and fills its empty service slots with real implementations.
 */
#include "app/core/appcontext.h"
#include "app/services/endingcheck.h"

namespace {
bool programEnding()
{
    const std::unique_ptr<ProgramExit>& exit = appContext().programExit;
    return exit && exit->ending();
}
}

AppContext& appContext()
{
    static AppContext context;
    // A static initialiser runs once on the first call, so the ending check is installed exactly
    // once. It reads programExit lazily and reports false while no ProgramExit is installed.
    static const bool checked = (EndingCheck::install(&programEnding), true);
    (void)checked;
    return context;
}

void AppContext::installDefaults()
{
    // Only empty slots are filled, so fakes installed earlier stay in place.
    if (!clock) clock = std::make_unique<Clock>();
    if (!desktop) desktop = std::make_unique<DesktopServices>();
    if (!programExit) programExit = std::make_unique<ProgramExit>();
    if (!processes) processes = std::make_unique<ProcessRunner>();
}
