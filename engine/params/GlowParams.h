#pragma once

// The neutral record for the picture is blend 0 (the result is the source, made opaque).
struct GlowParams {
    float radius;     // Gaussian sigma is 9 * radius / 51 texels; 0 or less skips the blur
    float intensity;  // glow strength 0 to 255, 127 in the middle
    float blend;      // percent of the glow composite in the result
};
