#include "tests/effects/colour/ColourTestUtil.h"
#include "tests/support/EngineFixture.h"

#include <cmath>

namespace tessaro::test {
namespace {

using Beauty = EngineTest;

// The shader's arithmetic on a width x height texture, nearest texels with mirrored repeat.
Pixels SoftFocus(const Pixels& src, int width, int height, const BeautyParams& p) {
    const auto texel = [&](float u, float v, int c) {
        const auto index = [](float s, int n) {
            int i = static_cast<int>(std::floor(s * static_cast<float>(n)));
            i %= 2 * n;
            if (i < 0) i += 2 * n;
            return i < n ? i : 2 * n - 1 - i;
        };
        return Unit(src[(static_cast<std::size_t>(index(v, height)) * width + index(u, width)) * 4 + c]);
    };
    return Expected(width, height, [&](int x, int y, std::uint8_t* o) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        const float radius = 0.03f * p.fSize;
        for (int c = 0; c < 3; ++c) {
            float sum = 0.5f;
            for (int i = 0; i < 200; ++i) {
                const float a = static_cast<float>(i) * 2.399963229728653f;
                const float d = std::sqrt(static_cast<float>(i) / 200.0f) * radius;
                sum += texel(u + d * std::cos(a), v + d * std::sin(a), c);
            }
            const float b = sum / 200.0f;
            const float s = texel(u, v, c);
            const float overlay = b < 0.5f ? 2 * s * b : 1 - 2 * (1 - s) * (1 - b);
            o[c] = ToByte(s + (overlay - s) * p.fValue);
        }
        o[3] = 255;
    });
}

TEST_F(Beauty, SoftFocusAgainstTheSpiral) {
    const BeautyParams cases[] = {
        {4.0f, 0.0f, 0.0f},  // strength 0: the source, alpha 1
        {0.0f, 1.0f, 0.0f},  // no radius: the overlay of the picture with itself plus 0.0025
        {5.0f, 0.7f, 0.0f},
        {12.0f, 1.0f, 0.9f},
    };
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 73));
    for (const BeautyParams& p : cases) {
        BeautyParams copy = p;
        ASSERT_EQ(0, engine.GPU_Beauty(&src.rec, 0, &dst.rec, &copy));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(SoftFocus(src.pixels, 16, 8, p)), 16, 1))
            << "size " << p.fSize << " value " << p.fValue;
    }
}

// In the field layout the spiral runs in the double-width texture, across into the other field
// near the middle.
TEST_F(Beauty, FieldLayout) {
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Random(16, 8, 79));
    BeautyParams p{3.0f, 0.8f, 0.0f};
    ASSERT_EQ(0, engine.GPU_Beauty(&src.rec, 1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(SoftFocus(src.pixels, 32, 4, p)), 32, 1));
}

}  // namespace
}  // namespace tessaro::test
