// Parameter records of the colour and keying effects.
#pragma once

#include <cstdint>

struct BrightContrParams {
    float dblColorGain;
    float dblWhiteLevel;
    float dblBrightness;
    float dblContrast;
    float dblBlackLevel;
    float dblLumalevel;
    float dblRlevel;
    float dblGlevel;
    float dblBlevel;
    std::int32_t isToCropEfx;  // 0 whole picture, 1 right of the split, 2 left, other: nowhere
    float iCropPosX;           // split position, fraction of the width
};
