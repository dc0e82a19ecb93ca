#pragma once
#include "printing/previewpagestate.h"
#include <QString>
#include <cstdint>
#include <optional>

class PrintTarget;

// The page setup panel of the template preview without its widgets: the
// margins, orientation and "Fill whole page" it shows, and what OK makes of
// the boxes (the target's orientation, the page state and section
// "Printer" of the settings file).
class PageSetupLogic {
public:
    // The panel's boxes: margins in millimetres.
    struct Boxes {
        QString top, left, bottom;
        QString right; // shown only, never read back
        bool landscape = false;
        bool wholeDoc = false;
    };

    PageSetupLogic(PreviewPageState& state, PrintTarget& target);

    // The values of the window and its target as the panel shows them.
    Boxes current() const;
    // OK: the orientation onto the target, the boxes that read as numbers
    // into the margins, "Fill whole page", all stored in section "Printer"
    // of the settings file at iniPath. False when it could not be written.
    bool confirm(const QString& iniPath, const Boxes& boxes);

    // Twips shown as whole millimetres.
    static QString millimetres(double twips);
    // A margin box in twips: whole millimetres (halves to the even number),
    // at least 2, at most `limit` twips; nothing when the text is no number.
    static std::optional<int32_t> marginTwips(const QString& text, int32_t limit);

private:
    PreviewPageState& m_state;
    PrintTarget& m_target;
};
