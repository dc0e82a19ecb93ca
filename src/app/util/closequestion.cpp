/*
 * Asks the user, through the application's message service, whether to close unsaved; returns true
 * for Yes.
 */
#include "app/util/closequestion.h"
#include "app/core/appcontext.h"

namespace CloseQuestion {

bool ConfirmCloseWithoutSave()
{
    return messages().askYesNo(QStringLiteral("Are you sure you want to close the form without save?"),
                               QStringLiteral("Close without save "), 1000);
}

}
