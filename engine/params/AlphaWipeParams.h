#pragma once

#include <cstdint>

// Wipe from the second source to the first where the mask's alpha falls below the level.
struct AlphaWipeParams {
    float fProgress;        // level on the mask-alpha scale 0..255: frame and second field
    std::int32_t iReserved2;
    float fSoft;            // edge softness, 0 upward: band half-width fSoft / 125, taps widen up to 64
    float fProgressField1;  // the same for the first field
    std::int32_t iReserved5;
    float fSoftField1;
    std::int32_t iReserved7;
};
