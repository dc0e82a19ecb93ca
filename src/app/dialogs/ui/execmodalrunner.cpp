#include "app/dialogs/ui/execmodalrunner.h"
#include "app/services/userwait.h"
#include <QDialog>

int ExecModalRunner::run(QDialog& dialog)
{
    // Every window and standard dialog of the program waits on a person here.
    UserWait::starts();
    return dialog.exec();
}
