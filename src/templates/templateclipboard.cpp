/*
 * Copies and pastes template elements. copy() only remembers the selected element's reference;
 * paste() later builds a new element of the same kind from that kind's pattern, takes chosen
 * properties from the source as it stands at paste time, and adds it to the document. The new
 * element goes to the design's paste band and point when a paste band is set, otherwise to the
 * source's own band at (0, 0). The remembered reference is checked against the kind's current
 * count before each use.
 */
#include "templates/templateclipboard.h"
#include "templates/templatedesign.h"

namespace {

using Kind = TemplateElementKind;

// The text properties a pasted label or field takes from its source.
void takeText(TemplateText& to, const TemplateText& from)
{
    // Position, band and visibility are not taken; place() sets them. A field's format is copied
    // separately by the field paste.
    to.foreColor = from.foreColor;
    to.backColor = from.backColor;
    to.alignment = from.alignment;
    to.bold = from.bold;
    to.italic = from.italic;
    to.fontName = from.fontName;
    to.fontSize = from.fontSize;
    to.strikethru = from.strikethru;
    to.underline = from.underline;
    to.width = from.width;
    to.height = from.height;
    to.text = from.text;
    to.tag = from.tag;
}

}

TemplateClipboard::TemplateClipboard(TemplateDesign& design) : m_design(design) {}

bool TemplateClipboard::copy()
{
    // With nothing selected the earlier source, if any, is kept.
    if (!m_design.selected)
        return false;
    // Only the reference is kept, so a later paste reads the source's properties as they are then.
    m_source = m_design.selected;
    return true;
}

std::optional<TemplateDocument::Ref> TemplateClipboard::paste()
{
    // No source, or an index no longer below the kind's count, pastes nothing.
    if (!m_source || m_source->index >= m_design.count(m_source->kind))
        return std::nullopt;
    const TemplateDocument::Ref source = *m_source;
    TemplateDocument& doc = m_design.document();
    const TemplateBand band = m_design.pasteBand.value_or(m_design.element(source).band);
    // A paste point is used only along with a paste band; otherwise the element goes to (0, 0) of
    // the source's band.
    const QPointF at = m_design.pasteBand ? m_design.pastePoint : QPointF();
    // Each kind starts from its pattern, takes what it takes from the source
    // and goes to the paste point.
    const auto place = [&](auto& e) {
        e.band = band;
        e.left = at.x();
        e.top = at.y();
        e.visible = true;
    };
    int index = 0;
    switch (source.kind) {
    case Kind::Label: {
        TemplateText e = TemplateDesign::labelPattern();
        takeText(e, doc.labels.at(source.index));
        place(e);
        index = doc.addLabel(e);
        break;
    }
    case Kind::Field: {
        TemplateText e = TemplateDesign::fieldPattern();
        takeText(e, doc.fields.at(source.index));
        e.format = doc.fields.at(source.index).format;
        place(e);
        m_design.bindNextFieldRow(e);
        index = doc.addField(e);
        // Only the field paste makes the new element the selection here.
        m_design.selected = TemplateDocument::Ref{Kind::Field, index};
        break;
    }
    case Kind::Image: {
        const TemplateImage& from = doc.images.at(source.index);
        TemplateImage e = TemplateDesign::imagePattern();
        e.width = from.width;
        e.height = from.height;
        e.path = from.path;
        place(e);
        index = doc.addImage(e);
        break;
    }
    case Kind::Barcode: {
        // A constant code in the pattern's font: the field binding, font and
        // colour stay with the source.
        const TemplateBarcode& from = doc.barcodes.at(source.index);
        TemplateBarcode e = TemplateDesign::barcodePattern();
        e.width = from.width;
        e.height = from.height;
        e.code = from.code;
        e.typeName = from.typeName;
        e.textMarker = from.textMarker;
        e.orientation = from.orientation;
        place(e);
        index = doc.addBarcode(e);
        break;
    }
    case Kind::Shape: {
        const TemplateShape& from = doc.shapes.at(source.index);
        TemplateShape e = TemplateDesign::shapePattern();
        e.borderColor = from.borderColor;
        e.backStyle = from.backStyle;
        e.borderStyle = from.borderStyle;
        e.fillStyle = from.fillStyle;
        e.width = from.width;
        e.height = from.height;
        e.borderWidth = from.borderWidth;
        e.outline = from.outline;
        place(e);
        index = doc.addShape(e);
        break;
    }
    case Kind::Line: {
        const TemplateLine& from = doc.lines.at(source.index);
        TemplateLine e = TemplateDesign::linePattern();
        e.x1 = from.x1;
        e.y1 = from.y1;
        e.x2 = from.x2;
        e.y2 = from.y2;
        e.color = from.color;
        e.borderWidth = from.borderWidth;
        e.borderStyle = from.borderStyle;
        e.width = from.width;
        e.height = from.height;
        place(e);
        index = doc.addLine(e);
        break;
    }
    }
    // Every paste that gets this far marks the design changed.
    m_design.designChanged = true;
    // The new element's reference, its index as given by the document's add call.
    return TemplateDocument::Ref{source.kind, index};
}
