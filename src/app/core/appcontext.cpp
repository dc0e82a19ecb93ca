#include "app/core/appcontext.h"
#include "app/services/qtcommondialogs.h"
#include "app/services/qtmessageservice.h"

AppContext& appContext()
{
    static AppContext context;
    return context;
}

void AppContext::installDefaults()
{
    if (!messages) messages = std::make_unique<QtMessageService>();
    if (!modal) modal = std::make_unique<ExecModalRunner>();
    if (!clock) clock = std::make_unique<Clock>();
    if (!desktop) desktop = std::make_unique<DesktopServices>();
    if (!programExit) programExit = std::make_unique<ProgramExit>();
    if (!dialogs) dialogs = std::make_unique<QtCommonDialogs>();
    if (!processes) processes = std::make_unique<ProcessRunner>();
}
