/*
 * Drives the designer page with made-up mouse input. Single events go to the canvas viewport at
 * mapped scene points. Drags are a press, two moves and a release placed relative to a band's
 * origin, and draw picks a tool before dragging.
 */
#include "designerinput.h"
#include "templates/ui/frmnewproperties.h"
#include "templates/ui/templatecanvas.h"
#include <QApplication>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

void mouse(TemplateCanvas* canvas, QEvent::Type type, const QPointF& scenePos, Qt::MouseButton button)
{
    const QPoint at = canvas->mapFromScene(scenePos);
    // The release carries no held buttons; a press or move reports the given button as held.
    QMouseEvent e(type, at, canvas->viewport()->mapToGlobal(at), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &e);
}

void dragOn(TemplateCanvas* canvas, TemplateBand band, QPointF from, QPointF to, Qt::MouseButton button)
{
    const QPointF origin = canvas->bandItem(band)->scenePos();
    mouse(canvas, QEvent::MouseButtonPress, origin + from, button);
    // A move midway and then one at the end, so the canvas sees two moves between press and
    // release.
    mouse(canvas, QEvent::MouseMove, origin + (from + to) / 2, button);
    mouse(canvas, QEvent::MouseMove, origin + to, button);
    mouse(canvas, QEvent::MouseButtonRelease, origin + to, button);
}

TemplateDocument::Ref draw(frmNewProperties& w, int tool, TemplateBand band, QPointF from, QPointF to)
{
    QTest::mouseClick(w.tool(tool), Qt::LeftButton);
    dragOn(w.canvas(), band, from, to);
    EXPECT_TRUE(w.design().selected.has_value()) << tool;
    // If nothing was selected, the failed expectation is logged with the tool index and a label
    // ref with index -1 comes back.
    return w.design().selected.value_or(TemplateDocument::Ref{TemplateElementKind::Label, -1});
}
