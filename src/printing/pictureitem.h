#pragma once
#include "printing/pictureholder.h"
#include <cstdint>
#include <memory>

// A picture stretched into a rectangle. The item shares the holder with the
// window that loaded it; whatever the holder holds when the page is drawn is
// what appears.
struct PictureItem {
    float Left = 0;
    float Top = 0;
    std::shared_ptr<PictureHolder> Picture;
    float Width = 0;
    float Height = 0;
    int32_t Page = 0;
    int16_t Band = 0;
};
