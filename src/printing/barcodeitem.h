#pragma once
#include <QString>
#include <cstdint>

// A barcode of a template, already encoded: the layout stores the encoder's
// module string and human-readable text once, so no drawing encodes again.
struct BarcodeItem {
    float Top = 0;
    float Left = 0;
    float Height = 0;
    float Width = 0;
    int32_t ForeColor = 0; // colour of the digits; bars are always black
    QString FontName;
    float FontSize = 0;
    bool Underline = false;
    bool Bold = false;
    bool Strikethru = false;
    bool Italic = false;
    QString Source;
    QString TypeName;
    QString TextMode; // "R1" hides the digits
    int32_t Orientation = 50; // 50 standing, anything else turned by 90 degrees
    QString Data;
    int32_t Page = 0;
    int16_t Band = 0;
    QString Modules;   // "1" dark, "0" light, one character per module
    QString HumanText; // the encoder's text under the bars
    // The label wizard's sheet: the bars take the item's whole height (guard
    // bars beyond it) and the digits stand under them as the sheet places them.
    bool SheetPlacement = false;
    // The template designer's element: every digit inside the element's box,
    // the leading one at its edge, as the element's own picture clips them.
    bool DesignerPlacement = false;
};
