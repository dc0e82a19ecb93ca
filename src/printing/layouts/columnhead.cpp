/*
 * When hiddenBy is 0 or above and that switch is on, the caption is blanked and shown cleared.
 */
#include "printing/layouts/columnhead.h"
#include "printing/layoutsettings.h"

ColumnHead ColumnHead::read(const LayoutSettings& settings, int key, int hiddenBy)
{
    const bool hidden = hiddenBy >= 0 && settings.switchOn(hiddenBy);
    return {hidden ? QString() : settings.caption(key), !hidden};
}
