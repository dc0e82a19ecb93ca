#pragma once
#include "printing/textitem.h"
#include <QFont>
#include <QString>

// Measures text in twips for every layout. Fonts are made at a pixel size of
// their point size × 20, so one font pixel is one twip and widths come out in
// twips whatever screen or printer the pages will reach; the page renderer
// draws with the same fonts, so what is measured here is what is drawn.
class TextMeasurer {
public:
    TextMeasurer();
    virtual ~TextMeasurer() = default;

    // The face is taken without surrounding blanks; a size of 0 or below
    // gives a font of no size, which measures 0 and draws nothing.
    static QFont font(const QString& face, double pointSize, bool bold = false, bool italic = false,
                      bool underline = false, bool strikeOut = false);
    static QFont font(const TextItem& item);
    static bool hasSize(const QFont& font) { return font.pixelSize() > 0; }

    // Width of the text as given, in twips.
    // Virtual so that layout tests can measure with fixed, font-free figures.
    virtual double width(const QFont& font, const QString& text) const;
    // Width of the item's text without surrounding blanks, in its font.
    double width(const TextItem& item) const;
    // Distance from the top of a line to its baseline, and the full line height, in twips.
    virtual double ascent(const QFont& font) const;
    virtual double lineHeight(const QFont& font) const;

    // The faces the layouts name ("Arial", "Times New Roman", "Courier New")
    // map to their metric-compatible free fonts when the system lacks them.
    static void installFontSubstitutes();
};
