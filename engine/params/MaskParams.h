#pragma once

#include <cstdint>

// The mask's first channel becomes the picture's alpha.
struct MaskParams {
    std::int32_t iReserved1;
    float fSoft;        // 0..100: spiral blur of the mask, radius 0.04 of the picture at 100
    float isToReverse;  // 0: alpha = mask; nonzero: alpha = 1 - mask
};
