#include "fakes.h"
#include "testrun.h"
#include "app/mainwindow/maincommands.h"
#include "app/mainwindow/mainpages.h"
#include "app/services/currentprinter.h"
#include "app/dialogs/windowservices.h"
#include "documents/editor/datebox.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/editorservices.h"
#include <QApplication>

namespace {
void startFreshWindowTest()
{
    startFreshTest();
    // Windows and printer settings one test installed never reach the next.
    MainPages::resetFactories();
    MainCommands::resetDialogFactories();
    resetCurrentPrinter();
    // Editors start with the stand-in pickers until a test installs others.
    EditorServices::install(nullptr);
    // The ports the windows answer, as the program installs them.
    installWindowPorts();
    DocumentEditor::setDatePicker(&DateBox::choose);
}
}

int main(int argc, char** argv)
{
    Fakes::makeModalRunner = [] { return std::unique_ptr<ModalRunner>(std::make_unique<FakeModalRunner>()); };
    return runAllTests<QApplication>(argc, argv, startFreshWindowTest);
}
