#pragma once

// Every field is a 32-bit float, the type numbers included.
struct BlurParams {
    float iBlurType;   // 0 directional, 1 radial, 2 Gaussian (four passes), any other value a copy
    float dblBlurVal;  // strength of the directional and radial blurs
    float iBlurQual;   // Gaussian quality: 0 low, 1 medium, any other value high
    float dblPar1;     // directional: angle, 20 per radian; radial: centre x, percent of the width;
                       // Gaussian: horizontal amount, 0 to about 73.3 (110 * 2/3)
    float dblPar2;     // radial: centre y, percent of the height; Gaussian: vertical amount
};
