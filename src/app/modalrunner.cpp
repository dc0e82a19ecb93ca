/*
 * Runs a dialog modally through QDialog::exec and hands back its result code.
 */
#include "app/modalrunner.h"
#include <QDialog>

int ExecModalRunner::run(QDialog& dialog)
{
    return dialog.exec();
}
