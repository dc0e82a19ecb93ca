#include "app/services/modalrunner.h"
#include <QDialog>

int ExecModalRunner::run(QDialog& dialog)
{
    return dialog.exec();
}
