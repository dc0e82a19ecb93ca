#pragma once
#include "fakecommondialogs.h"
#include "fakes.h"
#include "templates/templatedocument.h"
#include <array>

// What the tests that print documents through their templates build them
// from, and how they answer the print dialog.
namespace TemplatePieces {

// A field (or, added as a label, a text) in Arial 10, 4000 twips wide.
inline TemplateText field(TemplateBand band, double top, const QString& token, const QString& format = QString())
{
    TemplateText e;
    e.band = band;
    e.top = top;
    e.width = 4000;
    e.height = 300;
    e.text = e.tag = token;
    e.format = format;
    e.fontName = QStringLiteral("Arial");
    e.fontSize = 10;
    return e;
}

// A template of the kind with its four bands this high.
inline TemplateDocument bands(const QString& kind, std::array<int, 4> heights)
{
    TemplateDocument d;
    d.kind = kind;
    for (int b = 0; b < 4; ++b)
        d.bands[b] = {heights[b], 8700, -2147483634};
    return d;
}

// Answers the next print dialog with every page.
inline void printAllPages()
{
    CommonDialogs::PrintChoice all;
    all.flags = 4;
    fakeDialogs().printers.push_back(all);
}

}
