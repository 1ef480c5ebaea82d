#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>

namespace tessaro::test {
namespace {

struct Kernel {
    float m[3][3];  // [row][column]: row 0 weighs the next memory row, row 2 the one before
    float div;
    const char* name;
};

MatEffectParams Record(const Kernel& k) {
    return {0, 0, 0, 0, k.m[0][0], k.m[0][1], k.m[0][2], k.m[1][0], k.m[1][1], k.m[1][2],
            k.m[2][0], k.m[2][1], k.m[2][2], k.div};
}

// The convolution of a w x h picture in memory order, result as read back (bytes 0 and 2 swapped).
// Beyond an edge the edge texel repeats, which is what mirrored wrapping gives one texel out.
Pixels Convolve(const std::uint8_t* src, int stride, int w, int h, const Kernel& k) {
    const float div = k.div == 0.0f ? 1.0f : k.div;
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        auto at = [&](int dx, int dy) {
            return src + (static_cast<std::size_t>(std::clamp(y + dy, 0, h - 1)) * stride +
                          std::clamp(x + dx, 0, w - 1)) * 4;
        };
        for (int c = 0; c < 3; ++c) {
            float s = 0.0f;
            for (int r = 0; r < 3; ++r) {
                for (int col = 0; col < 3; ++col) s += k.m[r][col] * at(col - 1, 1 - r)[c] / 255.0f;
            }
            o[2 - c] = ToByte(s / div);
        }
        o[3] = at(0, 0)[3];
    });
}

const Kernel kKernels[] = {
    {{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 1, "identity"},
    {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 9, "box"},
    {{{-1, -1, -1}, {-1, 8, -1}, {-1, -1, -1}}, 1, "edge"},
    {{{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}, 1, "next row"},
    {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 1, "previous row, left column"},
    {{{0, 0, 2}, {0, -1, 0}, {0, 0, 0}}, 0, "divisor 0 counts as 1"},
};

using MatEffect = EngineTest;

TEST_F(MatEffect, KernelsOnAFrame) {
    Picture src(16, 8);
    src.Fill(Random(16, 8, 41));
    for (const Kernel& k : kKernels) {
        Picture dst(16, 8);
        MatEffectParams p = Record(k);
        ASSERT_EQ(0, engine.GPU_MatEffect(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, Convolve(src.pixels.data(), 16, 16, 8, k), 16)) << k.name;
    }
}

// Each field is filtered as a picture of its own: one field line up or down is two frame lines.
TEST_F(MatEffect, KernelsOnEachField) {
    Picture src(16, 8, 1);
    src.Fill(Random(16, 8, 42));
    for (const Kernel& k : kKernels) {
        Picture dst(16, 8, 1);
        MatEffectParams p = Record(k);
        ASSERT_EQ(0, engine.GPU_MatEffect(&src.rec, -1, &dst.rec, &p));
        Pixels want(dst.pixels.size());
        for (int field = 0; field < 2; ++field) {
            const Pixels f = Convolve(src.pixels.data() + field * 16 * 4, 32, 16, 4, k);
            for (int row = 0; row < 4; ++row) {
                std::copy_n(f.begin() + row * 16 * 4, 16 * 4, want.begin() + (2 * row + field) * 16 * 4);
            }
        }
        EXPECT_TRUE(PixelsNear(dst.pixels, want, 16)) << k.name;
    }
}

TEST_F(MatEffect, WeightsThatAreNotNumbersCountAsZero) {
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 43));
    MatEffectParams p = Record(kKernels[0]);
    p.m00 = NAN;
    p.m22 = INFINITY;
    ASSERT_EQ(0, engine.GPU_MatEffect(&src.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 16, 0));
}

}  // namespace
}  // namespace tessaro::test
