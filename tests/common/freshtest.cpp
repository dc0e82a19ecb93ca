#include "fakes.h"
#include "testrun.h"
#include "app/core/appstate.h"

void startFreshTest()
{
    appState().reset();
    appState().AppTitle = QStringLiteral("Zorvel Inventory System");
    appState().IsAdmin = true;
    appState().IsAccessEdition = true;
    Fakes fakes;
    (void)fakes;
}
