#include "fakes.h"
#include "testrun.h"
#include "app/core/appstate.h"
#include "app/core/mainpages.h"
#include "app/core/windowregistry.h"
#include "app/db/windowsession.h"

void startFreshTest()
{
    appState().reset();
    appState().AppTitle = QStringLiteral("Zorvel Inventory System");
    windowSession().IsAdmin = true;
    appState().IsAccessEdition = true;
    Fakes fakes;
    (void)fakes;
    // Windows and pages one test installed never reach the next; a window
    // asked for that nobody installed is a fault of the wiring.
    MainPages::resetFactories();
    WindowRegistry::reset();
    WindowRegistry::setMissingHandler([](const char* request) { ADD_FAILURE() << "no window installed for " << request; });
}
