#pragma once

// How much text a box of the program takes. The database holds a comment of
// any length (another program may have written megabytes); a box of several
// lines lays its text out at once, which for megabytes takes minutes, so a
// comment box holds at most this many characters.
namespace TextLimits {
inline constexpr int CommentBox = 32000;
}
