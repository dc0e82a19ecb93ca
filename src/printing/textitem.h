#pragma once
#include <QString>
#include <cstdint>

// One run of text on one line of a page, with an optional filled box behind
// it. Positions and sizes are twips on the page at zoom 1.
struct TextItem {
    QString FontName;
    float Left = 0;
    float Top = 0;
    float FontSize = 0; // points at zoom 1
    bool Underline = false;
    bool Bold = false;
    bool Strikethru = false;
    bool Italic = false;
    int16_t Align = 0; // 0 left, 1 right, 2 centred; anything else draws as left
    int16_t Kind = 0;
    int32_t ForeColor = 0; // RGB, red in the low byte
    QString Text;
    int32_t Page = 0;
    float Width = 0;
    float Height = 0;
    int16_t Band = 0;
    int32_t BackColor = 0; // box drawn only when above 0 and not white
};
