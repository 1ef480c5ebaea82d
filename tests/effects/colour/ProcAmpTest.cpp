/*
 * Checks the colour amplifier against a CPU model that splits each pixel into luma and two colour
 * differences, scales and shifts them, and converts back. A second test compares neutral and grey
 * settings with the source itself, so an error in the model cannot hide there. The others cover
 * the split in a field layout and the status for null or non-finite input.
 */
#include "tests/effects/colour/ColourTestUtil.h"
#include "tests/support/EngineFixture.h"

#include <cmath>

namespace tessaro::test {
namespace {

using ProcAmp = EngineTest;

Pixels Amplified(const Pixels& src, int rowPixels, int passWidth, const ProcAmpParams& p) {
    return MapPixels(src, rowPixels, passWidth, [&](float u0, const std::uint8_t* in, std::uint8_t* o) {
        // Bytes 0, 1 and 2 of the source are blue, green and red. Chroma scales the differences
        // before the levels are added, so with chroma 0 a level U of 0.1 still raises blue by
        // 0.2032.
        const float b = Unit(in[0]), g = Unit(in[1]), r = Unit(in[2]);
        const float y = 0.299f * r + 0.587f * g + 0.114f * b + p.dblLevelY;
        const float u = (-0.147f * r - 0.289f * g + 0.436f * b) * p.dblChroma + p.dblLevelU;
        const float v = (0.615f * r - 0.515f * g - 0.100f * b) * p.dblChroma + p.dblLevelV;
        // Where the split excludes a pixel, its bytes are copied without conversion.
        const bool apply = SplitApplies(p.isToCropEfx, u0, p.iCropPosX);
        o[0] = apply ? ToByte(y + 2.032f * u) : in[0];
        o[1] = apply ? ToByte(y - 0.395f * u - 0.581f * v) : in[1];
        o[2] = apply ? ToByte(y + 1.140f * v) : in[2];
        o[3] = in[3];
    });
}

TEST_F(ProcAmp, AmplifierOnAFrame) {
    const ProcAmpParams cases[] = {
        {0.0f, 0.0f, 0.0f, 1.0f, 0, 0.5f},    // neutral
        {0.1f, 0.0f, 0.0f, 0.0f, 0, 0.5f},    // grey at luma + 0.1
        {0.0f, 0.1f, 0.0f, 1.0f, 0, 0.5f},    // blue up about 0.203, green down about 0.040
        {-0.05f, 0.0f, -0.1f, 1.6f, 0, 0.5f},
        {0.0f, 0.05f, 0.05f, 0.5f, 1, 0.5f},  // right of the split
        {0.2f, 0.0f, 0.0f, 1.0f, 2, 0.75f},   // left of the split
        {0.2f, 0.1f, 0.1f, 0.0f, 4, 0.5f},    // unknown mode: nowhere
    };
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 5));
    for (const ProcAmpParams& p : cases) {
        // The call takes a pointer it could write through, so the model and the message read the
        // untouched record.
        ProcAmpParams copy = p;
        ASSERT_EQ(0, engine.GPU_ProcAmpRGB(&src.rec, 0, &dst.rec, &copy));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Amplified(src.pixels, 16, 16, p)), 16))
            << "Y " << p.dblLevelY << " U " << p.dblLevelU << " V " << p.dblLevelV << " chroma "
            << p.dblChroma << " mode " << p.isToCropEfx;
    }
}

TEST_F(ProcAmp, NeutralAndGreyAgainstTheSource) {
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 9));
    ProcAmpParams neutral{0.0f, 0.0f, 0.0f, 1.0f, 0, 0.0f};
    ASSERT_EQ(0, engine.GPU_ProcAmpRGB(&src.rec, 0, &dst.rec, &neutral));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 16));

    // Chroma 0 with zero levels leaves only luma, the same in all three colour bytes.
    ProcAmpParams grey{0.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f};
    ASSERT_EQ(0, engine.GPU_ProcAmpRGB(&src.rec, 0, &dst.rec, &grey));
    const Pixels want = Expected(16, 8, [&](int x, int y, std::uint8_t* o) {
        const std::uint8_t* s = src.At(x, y);
        const float luma = 0.299f * Unit(s[2]) + 0.587f * Unit(s[1]) + 0.114f * Unit(s[0]);
        o[0] = o[1] = o[2] = ToByte(luma);
        o[3] = s[3];
    });
    EXPECT_TRUE(PixelsNear(dst.pixels, want, 16));
}

TEST_F(ProcAmp, FieldLayoutSplitsEachField) {
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Random(16, 8, 13));
    ProcAmpParams p{0.0f, 0.1f, -0.1f, 0.5f, 2, 0.5f};
    ASSERT_EQ(0, engine.GPU_ProcAmpRGB(&src.rec, 1, &dst.rec, &p));
    // Rows are 32 pixels, two fields of 16, and the split position is measured within each 16.
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Amplified(src.pixels, 32, 16, p)), 32));
}

TEST_F(ProcAmp, NullAndNonFiniteParameters) {
    Picture src(8, 4), dst(8, 4);
    src.Fill(Random(8, 4, 1));
    EXPECT_EQ(0, engine.GPU_ProcAmpRGB(&src.rec, 0, &dst.rec, nullptr));
    // Only the status is checked here, not the picture.
    ProcAmpParams p{NAN, INFINITY, 0.0f, -INFINITY, 0, 0.5f};
    EXPECT_EQ(0, engine.GPU_ProcAmpRGB(&src.rec, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_ProcAmpRGB(&src.rec, 0, nullptr, &p));
}

}  // namespace
}  // namespace tessaro::test
