// A 5 x 7 pixel font for the labels of the gallery sheet and the sample picture: lower-case
// letters (capitals are drawn as lower case), digits and a little punctuation.
#pragma once

#include "tools/fx/Png.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tessaro::fx {

using Rgba = std::array<std::uint8_t, 4>;

// Width in pixels of `text` at `scale` (each glyph 5 x 7 units with one unit of spacing).
int TextWidth(std::string_view text, int scale);
constexpr int TextHeight(int scale) { return 7 * scale; }

// Draws `text` with its top left corner at (x, y); pixels outside [0, clipRight) x image are skipped.
void DrawText(Image& image, int x, int y, std::string_view text, int scale, Rgba colour, int clipRight);

}  // namespace tessaro::fx
