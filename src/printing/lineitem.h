#pragma once
#include <cstdint>

// A straight line, a rectangle outline or a rounded rectangle, in twips.
struct LineItem {
    float X1 = 0;
    float Y1 = 0;
    float X2 = 0;
    float Y2 = 0;
    float DrawWidth = 0; // screen pixels at zoom 1
    int32_t Page = 0;
    int32_t Color = 0; // RGB, red in the low byte
    int16_t Shape = 0; // 0 line, 1 rectangle, 2 rounded rectangle
    int16_t Band = 0;
};
