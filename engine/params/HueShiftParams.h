#pragma once

#include <cstdint>

// Shift 0, luma 1 and saturation 1 leave the colours unchanged (alpha becomes 1).
struct HueShiftParams {
    float fShift;       // rotation about the grey axis in turns, 1.0 = 360 degrees
    float fLuma;        // fLuma - 1 is added to every channel
    float fSaturation;  // factor on the distance from the grey axis
    std::int32_t isToCropEfx;  // split preview: 1 source right of the split, 2 source left, other: shifted everywhere
    float iCropPosX;           // split position, fraction of the width of the frame or field
};
