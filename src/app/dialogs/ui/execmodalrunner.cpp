/*
 * The FocusReturn, made before exec() starts, gives the keyboard back once exec() returns.
 */
#include "app/dialogs/ui/execmodalrunner.h"
#include "app/dialogs/ui/focusreturn.h"
#include <QDialog>

int ExecModalRunner::present(QDialog& dialog)
{
    const FocusReturn focus(&dialog);
    return dialog.exec();
}
