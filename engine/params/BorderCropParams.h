#pragma once

#include <cstdint>

// Margins cut away (transparent) and a border inside them. Sizes are fractions of the width or
// height; s runs across the columns and t across the rows, row 0 at t = 0.
struct BorderCropParams {
    float fDimBordX;   // left band (low s)
    float fDimBordY;   // band at high t
    float fDimBordX2;  // right band (high s)
    float fDimBordY2;  // band at low t
    std::uint8_t ucBordColR;  // border colour, in the buffers' byte order: byte 0
    std::uint8_t ucBordColG;
    std::uint8_t ucBordColB;
    std::uint8_t ucReserved;
    float fBordMode;   // truncated: 0, 1 solid; 2 and above 3 faded; 3 feathered; negative as 0
    float fBordAlpha;  // alpha of the border colour, 0..1
    float fCropX1;     // cut at low s
    float fCropY1;     // cut at low t
    float fCropX2;     // cut at high s, from the right edge
    float fCropY2;     // cut at high t, from the high-t edge
};

static_assert(sizeof(BorderCropParams) == 11 * 4, "the three colour bytes and the reserved one share a word");
