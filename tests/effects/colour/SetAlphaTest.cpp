/*
 * Checks that the effect multiplies alpha by a factor and leaves colour alone, with a separate
 * factor for the second field. Scaled models this on the CPU for both layouts.
 */
#include "tests/effects/colour/ColourTestUtil.h"
#include "tests/support/EngineFixture.h"

namespace tessaro::test {
namespace {

using SetAlpha = EngineTest;

// `field2` applies right of `passWidth` in each GPU row (the second field), `first` elsewhere.
Pixels Scaled(const Pixels& src, int rowPixels, int passWidth, float first, float field2) {
    Pixels out = src;
    for (std::size_t i = 0; i < out.size(); i += 4) {
        // With rows of 32 and a pass width of 16, pixel 20 is in the second field; when both are
        // 16 the test is never true.
        const bool second = static_cast<int>((i / 4) % static_cast<std::size_t>(rowPixels)) >= passWidth;
        out[i + 3] = ToByte(Unit(src[i + 3]) * (second ? field2 : first));
    }
    return out;
}

TEST_F(SetAlpha, FrameUsesTheFirstFactor) {
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 67));
    // A fresh instance multiplies by 1.
    ASSERT_EQ(0, engine.GPU_SetAlphaARGB(&src.rec, 0, &dst.rec, nullptr));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 16, 0));
    for (const float factor : {0.5f, 0.0f, 1.7f}) {
        // The two members differ, so a frame that used the wrong one would fail.
        SetAlphaParams p{0.25f, factor};
        ASSERT_EQ(0, engine.GPU_SetAlphaARGB(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Scaled(src.pixels, 16, 16, factor, factor)), 16))
            << "factor " << factor;
    }
}

TEST_F(SetAlpha, SecondFieldTakesItsOwnFactor) {
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Random(16, 8, 71));
    SetAlphaParams p{0.25f, 0.75f};
    ASSERT_EQ(0, engine.GPU_SetAlphaARGB(&src.rec, -1, &dst.rec, &p));
    // The record's second member scales the left half and its first member the right.
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Scaled(src.pixels, 32, 16, 0.75f, 0.25f)), 32));
}

}  // namespace
}  // namespace tessaro::test
