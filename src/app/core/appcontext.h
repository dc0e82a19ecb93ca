#pragma once
#include "app/core/clock.h"
#include "app/services/commondialogs.h"
#include "app/services/desktopservices.h"
#include "app/services/messageservice.h"
#include "app/services/modalrunner.h"
#include "app/services/processrunner.h"
#include "app/core/programexit.h"
#include "app/services/logingate.h"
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
    std::unique_ptr<ProcessRunner> processes;
    // Not owned: the login window of the main window, while it lives.
    LoginGate* loginGate = nullptr;

    // Real services for every slot still empty that needs no window; the
    // windows' own (boxes, modal runner, common dialogs) come from
    // installWindowServices().
    void installDefaults();
};

AppContext& appContext();

inline MessageService& messages() { return *appContext().messages; }
inline ModalRunner& modalRunner() { return *appContext().modal; }
inline const Clock& appClock() { return *appContext().clock; }
inline DesktopServices& desktop() { return *appContext().desktop; }
inline ProgramExit& programExit() { return *appContext().programExit; }
inline CommonDialogs& commonDialogs() { return *appContext().dialogs; }
inline ProcessRunner& processRunner() { return *appContext().processes; }
