#include "app/core/windowfactories.h"
#include "app/company/companywindows.h"
#include "app/dbcommands/databasemenu.h"
#include "documents/editor/editorfactories.h"
#include "printing/layouts/documentlayout.h"
#include "printing/printoptionswindows.h"
#include "lists/lists.h"

namespace Module1 {

void InstallWindowFactories()
{
    // One line per subsystem that brings windows of its own.
    CompanyWindows::Install();
    DatabaseMenu::installWindowFactories();
    EditorFactories::install();
    Printing::installOptionsDialogs();
    DocumentLayout::install();
    Lists::InstallWindowFactories();
}

}
