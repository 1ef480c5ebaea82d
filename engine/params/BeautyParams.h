#pragma once

struct BeautyParams {
    float fSize;   // blur radius in units of 0.03 of the texture coordinate range
    float fValue;  // strength: 0 the sharp picture, 1 the full overlay
    float fBlend;  // not used
};
