#pragma once
#include "templates/templatedocument.h"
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
    // Cut is a copy followed by the designer's Delete.
    bool copy();
    // A new element of the source's kind from the source's properties, at
    // the design's paste point on its paste band (the band's pop-up records
    // them), else at (0, 0) of the source's band; a pasted data field is
    // bound to its band's next row and selected. Gives the new element;
    // none when nothing was copied.
    std::optional<TemplateDocument::Ref> paste();
    // Forgets the source: the design it belonged to was replaced.
    void clear() { m_source.reset(); }

    // Paste is enabled once something was copied or cut.
    bool canPaste() const { return m_source.has_value(); }
    const std::optional<TemplateDocument::Ref>& source() const { return m_source; }

private:
    TemplateDesign& m_design;
    std::optional<TemplateDocument::Ref> m_source;
};
