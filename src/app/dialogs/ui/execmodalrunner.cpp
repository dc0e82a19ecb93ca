#include "app/dialogs/ui/execmodalrunner.h"
#include <QDialog>

int ExecModalRunner::run(QDialog& dialog)
{
    return dialog.exec();
}
