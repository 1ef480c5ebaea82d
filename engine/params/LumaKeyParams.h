#pragma once

struct LumaKeyParams {
    float fLuma;     // key threshold, the centre of the soft edge, 1.0 = full scale
    float softness;  // width of the soft edge; 0 is a hard threshold
    float isInvert;  // 1 inverts the luma before keying, 2 brightens instead of keying, other: keys
};
