#pragma once
#include <QString>
#include <optional>

// The three families of kinds that print in a fixed layout; each keeps its
// own captions, switches and fonts in the section named by the kind word.
enum class LayoutFamily {
    Document,    // "Order", "Invoice", "POrder", "Receiver"
    Payment,     // "Payment", "PaymentVen"
    Statement,   // "Customer", "Vendor"
};

// Who reads the settings: the fixed layouts, the options dialogs and the
// HTML pages assume different values for keys that are missing.
enum class LayoutReader { Layout, Dialog, Html };

// What each reader assumes for a missing caption or font, by family.
class LayoutDefaults {
public:
    static LayoutFamily familyOf(const QString& kind);

    // The caption a reader uses when Label<index> is missing; nothing where
    // the reader has none (the layouts never print that index).
    static std::optional<QString> caption(const QString& kind, LayoutReader reader, int index);

    struct Font {
        double size;
        bool bold;
    };
    // Size and bold flag of font 1 to 6 when its keys are missing.
    static Font font(LayoutFamily family, LayoutReader reader, int n);
};
