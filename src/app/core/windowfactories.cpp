#include "app/core/windowfactories.h"
#include "app/company/companywindows.h"
#include "app/dbcommands/databasemenu.h"
#include "documents/editor/editorfactories.h"

namespace Module1 {

void InstallWindowFactories()
{
    // One line per subsystem that brings windows of its own.
    CompanyWindows::Install();
    DatabaseMenu::installWindowFactories();
    EditorFactories::install();
}

}
