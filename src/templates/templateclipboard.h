#pragma once
#include "templates/templatedocument.h"
#include <QPointF>
#include <optional>

class TemplateDesign;

// The designer's own clipboard: it refers to one element of the design (the
// source), not to a copy, so a paste always takes the source's current
// properties, even after the source was deleted. The system clipboard is not
// used.
class TemplateClipboard {
public:
    explicit TemplateClipboard(TemplateDesign& design);

    // The source becomes the selected element. False with nothing selected.
    bool copy();
    // Copy, then Delete.
    bool cut();
    // Hides the selected element; it is no longer saved.
    bool remove();
    // A new element of the source's kind from the source's properties, at
    // the paste point of the paste band (or (0, 0) of the source's band);
    // a pasted data field is bound to its band's next row and selected.
    // Gives the new element, none when nothing was copied yet.
    std::optional<TemplateDocument::Ref> paste();

    // Paste is enabled once something was copied or cut.
    bool canPaste() const { return m_source.has_value(); }
    const std::optional<TemplateDocument::Ref>& source() const { return m_source; }

    // A right click on a band records where a paste from its pop-up goes;
    // the window forgets it when the pop-up closes.
    void setPastePoint(TemplateBand band, const QPointF& point);
    void clearPastePoint();
    const std::optional<TemplateBand>& pasteBand() const { return m_pasteBand; }
    const QPointF& pastePoint() const { return m_pastePoint; }

private:
    TemplateDesign& m_design;
    std::optional<TemplateDocument::Ref> m_source;
    std::optional<TemplateBand> m_pasteBand;
    QPointF m_pastePoint;
};
