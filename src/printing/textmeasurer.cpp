#include "printing/textmeasurer.h"
#include "app/util/fontfaces.h"
#include <QFontMetricsF>
#include <cmath>

TextMeasurer::TextMeasurer()
{
    installFontSubstitutes();
}

void TextMeasurer::installFontSubstitutes()
{
    FontFaces::installSubstitutes();
}

QFont TextMeasurer::font(const QString& face, double pointSize, bool bold, bool italic, bool underline,
                         bool strikeOut)
{
    installFontSubstitutes();
    QFont f;
    f.setFamily(face.trimmed());
    const double px = pointSize * 20.0;
    // Qt refuses pixel sizes below 1; such a font stays at its default size
    // and is recognised by hasSize() as one that draws nothing.
    if (std::isfinite(px) && px >= 0.5 && px < 1e6)
        f.setPixelSize(static_cast<int>(std::lround(px)));
    else
        f.setPointSizeF(1); // marks "no size": pixelSize() is -1
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    // Unhinted outlines keep advances proportional, so the widths measured
    // here hold on every device the page is drawn on.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont TextMeasurer::font(const TextItem& item)
{
    return font(item.FontName, item.FontSize, item.Bold, item.Italic, item.Underline, item.Strikethru);
}

double TextMeasurer::width(const QFont& font, const QString& text) const
{
    if (!hasSize(font) || text.isEmpty())
        return 0;
    return QFontMetricsF(font).horizontalAdvance(text);
}

double TextMeasurer::width(const TextItem& item) const
{
    return width(font(item), item.Text.trimmed());
}

double TextMeasurer::ascent(const QFont& font) const
{
    return hasSize(font) ? QFontMetricsF(font).ascent() : 0;
}

double TextMeasurer::lineHeight(const QFont& font) const
{
    return hasSize(font) ? QFontMetricsF(font).height() : 0;
}
