// Expected pictures for the per-pixel colour effects, computed on the CPU.
#pragma once

#include "tests/support/Picture.h"

#include <cstdint>
#include <functional>

namespace tessaro::test {

inline float Unit(std::uint8_t b) { return static_cast<float>(b) / 255.0f; }

// Applies `f` to every pixel of `src` in texture channel order. `rowPixels` is the width of the
// picture as the GPU sees it (2w in the field layout) and `passWidth` the width of one pass (w for
// fields, the whole width for frames); `u0` is the pixel's coordinate inside its pass, 0..1.
using PixelFn = std::function<void(float u0, const std::uint8_t* in, std::uint8_t* out)>;

inline Pixels MapPixels(const Pixels& src, int rowPixels, int passWidth, const PixelFn& f) {
    Pixels out(src.size());
    for (std::size_t i = 0; i + 3 < src.size(); i += 4) {
        const int x = static_cast<int>((i / 4) % static_cast<std::size_t>(rowPixels)) % passWidth;
        f((static_cast<float>(x) + 0.5f) / static_cast<float>(passWidth), &src[i], &out[i]);
    }
    return out;
}

// The split preview shared by the colour effects: mode 0 everywhere, 1 right of the split,
// 2 left of it, anything else nowhere.
inline bool SplitApplies(int mode, float u0, float pos) {
    return mode == 0 || (mode == 1 && u0 > pos) || (mode == 2 && u0 < pos);
}

}  // namespace tessaro::test
