#pragma once

// The picture's own alpha, shifted, blurred and coloured, under the picture; the result is the
// picture premultiplied by its alpha plus the shadow where it is transparent.
struct ShadowParams {
    float dblSoftness;  // 0 hard; otherwise a 9 x 9 Gaussian of sigma dblSoftness / 25 taps, taps 1/512 apart
    float dblShdwX;     // shift in thirds of a texel, toward larger x
    float dblShdwY;     // shift in thirds of a texel, toward smaller y
    float valColR;      // shadow colour, 0 to 1
    float valColG;
    float valColB;
    float valColA;      // shadow opacity, 0 to 1
};
