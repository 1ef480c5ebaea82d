#pragma once

#include <cstdint>

// The neutral record (gain 1, white 1, levels 1, all else 0) leaves the picture unchanged.
struct BrightContrParams {
    float dblColorGain;
    float dblWhiteLevel;
    float dblBrightness;  // offset after the gain, 1.0 = white
    float dblContrast;    // slope about 0.5 is dblContrast + 1
    float dblBlackLevel;  // stretches away from white by 1 / (1 - dblBlackLevel)
    float dblLumalevel;
    float dblRlevel;      // red receives dblRlevel - 1
    float dblGlevel;
    float dblBlevel;
    std::int32_t isToCropEfx;  // split preview: 0 whole picture, 1 right of the split, 2 left, other: nowhere
    float iCropPosX;           // split position, fraction of the width
};
