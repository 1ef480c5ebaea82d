#pragma once

#include <cstdint>

// The ellipse of VignetteParams; the picture is blurred inside it, or outside with iReverse.
struct BlearParams {
    float fSoftness;  // width of the band inside the edge, in the units of fRadius; 0 is a hard edge
    float fBlend;     // blur strength: the blur radius is 0.08 * fBlend in texture units
    float fCenterX;   // offset of the centre from the middle, in picture widths
    float fCenterY;   // offset of the centre from the middle, in picture heights
    float fRadius;    // radius of the ellipse
    float fAspect;    // display aspect of the picture; 0 counts as the smallest positive aspect
    std::int32_t iReverse;  // 0 blurs inside the ellipse, any other value outside
};
