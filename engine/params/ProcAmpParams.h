#pragma once

#include <cstdint>

// Levels 0 and chroma 1 leave the picture unchanged (within the precision of the conversion).
struct ProcAmpParams {
    float dblLevelY;  // offset added to luma, 1.0 = full scale
    float dblLevelU;  // offset added to the blue colour difference
    float dblLevelV;  // offset added to the red colour difference
    float dblChroma;  // gain of both colour differences; 0 gives grey
    std::int32_t isToCropEfx;  // split preview: 0 whole picture, 1 right of the split, 2 left, other: nowhere
    float iCropPosX;           // split position, fraction of the width of the frame or field
};
