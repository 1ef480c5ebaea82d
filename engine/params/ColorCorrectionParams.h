#pragma once

#include <cstdint>

// All offsets 0 leave the picture unchanged.
struct ColorCorrectionParams {
    float fCrB;  // offset added to blue, 1.0 = full scale
    float fCrG;
    float fCrR;
    std::int32_t isToCropEfx;  // split preview: 0 whole picture, 1 right of the split, 2 left, other: nowhere
    float iCropPosX;           // split position, fraction of the width of the frame or field
};
