// CPU models of what the mixing shaders read: nearest-texel sampling with mirrored wrap over a
// 4-byte picture, as floats 0..1 in memory order.
#pragma once

#include "tests/support/Picture.h"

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

}  // namespace tessaro::test
