#pragma once

class DocumentModel;
class LayoutContext;

// The first page of a document above its item lines: logo, title, captions,
// rules and column heads, then the header values, the partner and the own
// company, handing over to the item lines.
class DocumentHead {
public:
    // Sets CursorY to 4200.
    static void addDocumentHeadLabels(const LayoutContext& layout, const DocumentModel& model);
    // Sets DocNumber; lays out the item lines when it is not empty.
    static void addDocumentHeadFields(const LayoutContext& layout, const DocumentModel& model);
};
