// CPU models of what the light effects' shaders read: nearest-texel samples with mirrored repeat,
// colours as floats 0..1, and the soft ellipse the vignette and the spot blur share.
#pragma once

#include "tests/support/Picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace tessaro::test {

using Rgba = std::array<float, 4>;

inline float Centre(int i, int n) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(n); }

// The texel that mirrored repeat gives for texture coordinate s on n texels.
inline int MirroredTexel(float s, int n) {
    const long t = static_cast<long>(std::floor(s * static_cast<float>(n)));
    const long period = 2L * n;
    const long m = ((t % period) + period) % period - n;
    return static_cast<int>(n - 1 - (m >= 0 ? m : -(1 + m)));
}

// A picture as a texture: texel (0, 0) is the first pixel in memory, channel c is byte c.
struct Texture {
    const Pixels& p;
    int w;
    int h;

    Rgba Texel(int x, int y) const {
        const std::uint8_t* t = p.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        return {t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f};
    }
    Rgba Nearest(float u, float v) const { return Texel(MirroredTexel(u, w), MirroredTexel(v, h)); }
};

// Output bytes of a record call: the read-back swaps channels 0 and 2.
inline void StoreSwapped(const Rgba& c, std::uint8_t* o) {
    o[0] = ToByte(c[2]);
    o[1] = ToByte(c[1]);
    o[2] = ToByte(c[0]);
    o[3] = ToByte(c[3]);
}

struct Ellipse {
    float softness, centerX, centerY, radius, aspect;
};

// 1 well inside, 0 at and beyond the radius, in the frame's or the field's own coordinates (u, v).
inline float Inside(const Ellipse& e, float u, float v) {
    const float aspect = std::max(std::abs(e.aspect), 1.0e-6f);
    const float dx = (u - 0.5f - e.centerX) * 1.77777777f / aspect;
    const float dy = v - 0.5f - e.centerY;
    const float dist = std::sqrt(dx * dx + dy * dy);
    if (e.softness == 0.0f) return dist < e.radius ? 1.0f : 0.0f;
    const float s = std::clamp((dist - e.radius) / -e.softness, 0.0f, 1.0f);
    return s * s * (3.0f - 2.0f * s);
}

// Waves that change by at most a third of the range from pixel to pixel: a mean of many samples
// differs clearly from the pixel itself, and a sample that falls on a texel border changes it by
// less than a step.
inline Pixels Waves(int width, int height) {
    return Expected(width, height, [&](int x, int y, std::uint8_t* o) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        o[0] = ToByte(0.5f + 0.4f * std::sin(fx * 0.8f));
        o[1] = ToByte(0.5f + 0.4f * std::cos(fy * 1.1f));
        o[2] = ToByte(0.5f + 0.35f * std::sin((fx + fy) * 0.5f));
        o[3] = ToByte(1.0f - 0.3f * std::sin(fx * fy));
    });
}

}  // namespace tessaro::test
