#pragma once
#include "templates/templatedocument.h"
#include <QEvent>
#include <QPointF>

class TemplateCanvas;
class frmNewProperties;

// The mouse on the template designer's page as the platform delivers it:
// events sent to the view's viewport at points of the scene (twips).

// One mouse event at a point of the canvas's scene.
void mouse(TemplateCanvas* canvas, QEvent::Type type, const QPointF& scenePos, Qt::MouseButton button);
// A drag on a band from one point to another (band twips).
void dragOn(TemplateCanvas* canvas, TemplateBand band, QPointF from, QPointF to,
            Qt::MouseButton button = Qt::LeftButton);
// Chooses a tool by its button and drags the element's rectangle on a band;
// gives the element made, which is then the selected one.
TemplateDocument::Ref draw(frmNewProperties& w, int tool, TemplateBand band, QPointF from, QPointF to);
