#include "app/services/modalrunner.h"
#include "app/services/userwait.h"

int ModalRunner::run(QDialog& dialog)
{
    // Every window and standard dialog of the program waits on a person here.
    UserWait::starts();
    return present(dialog);
}
