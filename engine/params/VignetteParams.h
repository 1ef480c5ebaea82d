#pragma once

// An ellipse about the picture's middle: clear inside, tinted outside, with a soft band inside its
// edge. Distances: d.x = (u - 0.5 - fCenterX) * (16 / 9) / fAspect in picture widths,
// d.y = v - 0.5 - fCenterY in picture heights.
struct VignetteParams {
    float fSoftness;  // width of the band inside the edge, in the units of fRadius; 0 is a hard edge
    float fBlend;     // strength of the tint, 0 to 1
    float fCenterX;   // offset of the centre from the middle, in picture widths
    float fCenterY;   // offset of the centre from the middle, in picture heights
    float fRadius;    // radius of the clear area
    float fAspect;    // display aspect of the picture; 0 counts as the smallest positive aspect
    float valColR;    // tint colour, 0 to 1
    float valColG;
    float valColB;
    float fReserved;
    float isOrganic;  // nonzero: the tint multiplies twice and fBlend fades the whole vignette
};
