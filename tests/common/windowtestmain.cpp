#include "app/db/windowsession.h"
#include "fakes.h"
#include "testrun.h"
#include "app/dialogs/ui/windowservices.h"
#include "app/services/ui/currentprinter.h"
#include "documents/editor/ui/datebox.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/ui/editorfactories.h"
#include "documents/editor/ui/editorservices.h"
#include "documents/editor/typednumberpickers.h"
#include "mail/ui/smtpmailformopener.h"
#include "printing/ui/previewwindowpresenter.h"
#include "printing/ui/qprintertarget.h"
#include "programdocumentservices.h"
#include <QApplication>

namespace {
void startFreshWindowTest()
{
    startFreshTest();
    for (const QString& editor : EditorFactories::windows())
        EditorFactories::setEditor(editor, nullptr);
    resetCurrentPrinter();
    // Editors start with the program's services over the typed-number
    // pickers until a test installs others.
    EditorServices::install(std::make_unique<ProgramDocumentServices>(std::make_unique<TypedNumberPickers>(windowSession())));
    // The ports the windows answer, as the program installs them: previews
    // print on the program's printer and open in their window, and the mail
    // road opens the mail window.
    installWindowPorts();
    DocumentEditor::setDatePicker(&DateBox::choose);
    static const bool printing = [] {
        QPrinterTarget::install();
        PreviewWindowPresenter::install();
        SmtpMailFormOpener::install();
        return true;
    }();
    (void)printing;
}
}

int main(int argc, char** argv)
{
    Fakes::makeModalRunner = [] { return std::unique_ptr<ModalRunner>(std::make_unique<FakeModalRunner>()); };
    return runAllTests<QApplication>(argc, argv, startFreshWindowTest);
}
