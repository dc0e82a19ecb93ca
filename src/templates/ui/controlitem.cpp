/*
 * Resizes a control, then lets the subclass and the container follow.
 */
#include "templates/ui/controlitem.h"

void ControlItem::resize(double width, double height)
{
    // Called before the size changes because boundingRect is built from m_width and m_height.
    prepareGeometryChange();
    m_width = width;
    m_height = height;
    resized();
    if (onResize)
        onResize();
}
