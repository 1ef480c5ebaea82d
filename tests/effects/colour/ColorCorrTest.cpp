/*
 * Checks the engine's colour offset effect against the same arithmetic done on the CPU. Offsets
 * turns the source bytes into the expected picture, and each test runs the engine on that source
 * and compares the result, after SwapRB has put the expectation into the destination's channel
 * order. The tests cover the split modes, the field layout, and calls with null arguments.
 */
#include "tests/effects/colour/ColourTestUtil.h"
#include "tests/support/EngineFixture.h"

namespace tessaro::test {
namespace {

using ColorCorr = EngineTest;

Pixels Offsets(const Pixels& src, int rowPixels, int passWidth, const ColorCorrectionParams& p) {
    return MapPixels(src, rowPixels, passWidth, [&](float u0, const std::uint8_t* in, std::uint8_t* o) {
        const bool apply = SplitApplies(p.isToCropEfx, u0, p.iCropPosX);
        // Bytes 0, 1 and 2 take fCrB, fCrG and fCrR in that order, so {0, 0, 1} raises only byte
        // 2.
        const float add[3] = {p.fCrB, p.fCrG, p.fCrR};
        for (int c = 0; c < 3; ++c) o[c] = apply ? ToByte(Unit(in[c]) + add[c]) : in[c];
        o[3] = in[3];
    });
}

TEST_F(ColorCorr, OffsetsAndSplitOnAFrame) {
    const ColorCorrectionParams cases[] = {
        {0.0f, 0.0f, 0.0f, 0, 0.5f},      // neutral: the source exactly
        {0.0f, 0.0f, 1.0f, 0, 0.5f},      // red saturates, the rest untouched
        {-0.2f, 0.1f, 0.3f, 0, 0.5f},
        {0.2f, 0.2f, 0.2f, 1, 0.5f},      // right of the split
        {0.2f, -0.3f, 0.2f, 2, 0.25f},    // left of the split
        {0.5f, 0.5f, 0.5f, 3, 0.5f},      // unknown mode: nowhere
    };
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 7));
    for (const ColorCorrectionParams& p : cases) {
        // The entry point takes a mutable record, so it gets a copy and the expectation uses the
        // untouched case.
        ColorCorrectionParams copy = p;
        ASSERT_EQ(0, engine.GPU_ColorCorrectionRGB(&src.rec, 0, &dst.rec, &copy));
        const int tolerance = p.fCrR == 0.0f && p.fCrG == 0.0f && p.fCrB == 0.0f ? 0 : 1;
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Offsets(src.pixels, 16, 16, p)), 16, tolerance))
            << "offsets " << p.fCrB << " " << p.fCrG << " " << p.fCrR << " mode " << p.isToCropEfx;
    }
}

// The split is placed inside each field, so both fields of a frame show it at the same place.
TEST_F(ColorCorr, FieldLayoutSplitsEachField) {
    // The 128 pixels are compared as rows of 32 holding two passes of 16. Column 20 is x = 4 of
    // the second pass, u0 = 4.5 / 16 = 0.28, so mode 1 at 0.5 leaves it unchanged.
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Random(16, 8, 11));
    ColorCorrectionParams p{0.3f, -0.2f, 0.1f, 1, 0.5f};
    ASSERT_EQ(0, engine.GPU_ColorCorrectionRGB(&src.rec, -1, &dst.rec, &p));
    EXPECT_EQ(1, dst.rec.iGpuFieldMode);
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Offsets(src.pixels, 32, 16, p)), 32));
}

TEST_F(ColorCorr, NullParamsKeepThePreviousRecord) {
    Picture src(8, 4), dst(8, 4);
    src.Fill(Random(8, 4, 3));
    ColorCorrectionParams p{0.1f, 0.2f, -0.1f, 0, 0.0f};
    ASSERT_EQ(0, engine.GPU_ColorCorrectionRGB(&src.rec, 0, &dst.rec, &p));
    const Pixels first = dst.pixels;
    // Wiped so that the match below must come from the second call and not from pixels left by the
    // first.
    dst.pixels.assign(dst.pixels.size(), 0);
    EXPECT_EQ(0, engine.GPU_ColorCorrectionRGB(&src.rec, 0, &dst.rec, nullptr));
    EXPECT_TRUE(PixelsNear(dst.pixels, first, 8, 0));
    EXPECT_EQ(-1, engine.GPU_ColorCorrectionRGB(nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_ColorCorrectionRGB(&src.rec, 0, nullptr, &p));
}

}  // namespace
}  // namespace tessaro::test
