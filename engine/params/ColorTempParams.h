#pragma once

#include <cstdint>

struct ColorTempParams {
    float fColorTemp;  // 0.0 = 40000 K (bluish) to 1.0 = 1000 K (reddish), linear in kelvin
    float fBlend;      // tint strength: clamp(2 * fBlend + 0.01, 0, 1)
    std::int32_t isToCropEfx;  // split preview: 0 whole picture, 1 right of the split, 2 left, other: nowhere
    float iCropPosX;           // split position, fraction of the width of the frame or field
};
