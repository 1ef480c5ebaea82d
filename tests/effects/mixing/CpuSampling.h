// CPU models shared by the mixing tests: nearest-texel sampling with mirrored wrap over a 4-byte
// picture (floats 0..1 in memory order), and the key with its five-tap filter of the wipe and the
// threshold matte.
#pragma once

#include "tests/support/Picture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tessaro::test {

using Vec4 = std::array<float, 4>;

inline int MirrorIndex(float coord, int size) {
    int i = static_cast<int>(std::floor(coord * static_cast<float>(size)));
    const int period = 2 * size;
    i %= period;
    if (i < 0) i += period;
    return i < size ? i : period - 1 - i;
}

struct Texture {
    const Pixels* pixels;
    int width;
    int height;

    Vec4 At(float u, float v) const {
        const int x = MirrorIndex(u, width);
        const int y = MirrorIndex(v, height);
        const std::uint8_t* p = pixels->data() + (static_cast<std::size_t>(y) * width + x) * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

// Texture coordinate of the centre of pixel (x, y) of a w x h pass.
inline float Centre(int i, int size) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(size); }

inline void StoreBytes(const Vec4& c, std::uint8_t* out) {
    for (int k = 0; k < 4; ++k) out[k] = ToByte(c[k]);
}

// The key: 0 below the band, 1 above, a ramp over its upper half.
inline float Key(float m, float level, float range) {
    if (range == 0.0f) return m > level + 1.0e-5f ? 1.0f : 0.0f;
    if (m < level - range) return 0.0f;
    if (m > level + range) return 1.0f;
    return range > 0.0f ? std::clamp((m - level) / (0.5f * range), 0.0f, 1.0f) : 0.0f;
}

// The key at (u, v) filtered by five taps on the diagonal, spaced in units of 1 / (refW, refH).
inline float FiveTaps(const Texture& mask, float u, float v, float level, float soft, float refW, float refH) {
    const float d = std::min(soft / 64.0f, 1.0f);
    const float range = soft / 125.0f;
    const float o1u = 1.3846153846f * d / refW, o1v = 1.3846153846f * d / refH;
    const float o2u = 3.2307692308f * d / refW, o2v = 3.2307692308f * d / refH;
    const auto k = [&](float du, float dv) { return Key(mask.At(u + du, v + dv)[3], level, range); };
    return 0.2270270270f * k(0, 0) + 0.3162162162f * (k(o1u, o1v) + k(-o1u, -o1v)) +
           0.0702702703f * (k(o2u, o2v) + k(-o2u, -o2v));
}

}  // namespace tessaro::test
