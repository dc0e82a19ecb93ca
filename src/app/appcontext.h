#pragma once
#include "app/clock.h"
#include "app/commondialogs.h"
#include "app/desktopservices.h"
#include "app/messageservice.h"
#include "app/modalrunner.h"
#include "app/programexit.h"
#include <memory>

// Everything that waits for a person or touches the outside world. The
// program installs the real services; tests install fakes.
struct AppContext {
    std::unique_ptr<MessageService> messages;
    std::unique_ptr<ModalRunner> modal;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<DesktopServices> desktop;
    std::unique_ptr<ProgramExit> programExit;
    std::unique_ptr<CommonDialogs> dialogs;

    void installDefaults();   // real services for every slot still empty
};

AppContext& appContext();

inline MessageService& messages() { return *appContext().messages; }
inline ModalRunner& modalRunner() { return *appContext().modal; }
inline const Clock& appClock() { return *appContext().clock; }
inline DesktopServices& desktop() { return *appContext().desktop; }
inline ProgramExit& programExit() { return *appContext().programExit; }
inline CommonDialogs& commonDialogs() { return *appContext().dialogs; }
