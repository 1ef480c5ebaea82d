/*
 * Checks the engine's hue shift against a CPU rotation of each colour about the grey axis. Shift
 * computes one colour, Shifted applies it to a picture with the split, and the tests compare that,
 * after SwapRB, with the engine's output. Besides random pictures, a third of a turn on pure
 * primaries gives a result that can be read off by hand.
 */
#include "tests/effects/colour/ColourTestUtil.h"
#include "tests/support/EngineFixture.h"

#include <cmath>

namespace tessaro::test {
namespace {

using HueShift = EngineTest;

void Shift(const HueShiftParams& p, const float in[3], float out[3]) {
    // 1 / sqrt(3), the component of the unit grey axis on each channel. Thus k * along is the mean
    // of the three channels.
    const float k = 0.57735f;
    const float along = k * (in[0] + in[1] + in[2]);
    float u[3], v[3];
    // The part of the colour perpendicular to grey; saturation scales only this, so 0 leaves the
    // mean in all channels.
    for (int c = 0; c < 3; ++c) u[c] = (in[c] - k * along) * p.fSaturation;
    // Cross product of the grey axis with u: the direction u turns towards, with the same length
    // as u.
    v[0] = k * (u[2] - u[1]);
    v[1] = k * (u[0] - u[2]);
    v[2] = k * (u[1] - u[0]);
    const float angle = 6.2832f * p.fShift;
    for (int c = 0; c < 3; ++c) {
        // For (1, 0, 0) and a third of a turn, channel 1 is 1/6 + 1/2 + 1/3 = 1 and the others
        // come to 0. A fLuma of 1 adds nothing.
        out[c] = u[c] * std::cos(angle) + v[c] * std::sin(angle) + k * along + (p.fLuma - 1.0f);
    }
}

Pixels Shifted(const Pixels& src, int rowPixels, int passWidth, const HueShiftParams& p) {
    return MapPixels(src, rowPixels, passWidth, [&](float u0, const std::uint8_t* in, std::uint8_t* o) {
        // The modes here select where the source is kept, the reverse of SplitApplies, so that
        // helper can't be used: an unknown mode shifts everywhere instead of nowhere.
        const bool keep = (p.isToCropEfx == 1 && u0 > p.iCropPosX) || (p.isToCropEfx == 2 && u0 < p.iCropPosX);
        const float c[3] = {Unit(in[0]), Unit(in[1]), Unit(in[2])};
        float s[3];
        Shift(p, c, s);
        for (int i = 0; i < 3; ++i) o[i] = keep ? in[i] : ToByte(s[i]);
        o[3] = keep ? in[3] : 255;
    });
}

TEST_F(HueShift, RotationSaturationAndSplit) {
    const HueShiftParams cases[] = {
        {0.0f, 1.0f, 1.0f, 0, 0.5f},     // the source, alpha 1
        {1.0f, 1.0f, 1.0f, 0, 0.5f},     // a full turn: the same
        {1.0f / 3, 1.0f, 1.0f, 0, 0.5f},
        {0.15f, 1.1f, 0.6f, 0, 0.5f},
        {0.4f, 0.9f, 0.0f, 0, 0.5f},     // grey plus the luma offset
        {0.25f, 1.0f, 1.3f, 1, 0.5f},    // source right of the split, shifted left
        {0.25f, 1.0f, 1.3f, 2, 0.25f},   // source left of the split
        {0.25f, 1.0f, 1.3f, 5, 0.5f},    // any other mode: shifted everywhere
    };
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 41));
    for (const HueShiftParams& p : cases) {
        HueShiftParams copy = p;
        ASSERT_EQ(0, engine.GPU_HueShift(&src.rec, 0, &dst.rec, &copy));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Shifted(src.pixels, 16, 16, p)), 16))
            << "shift " << p.fShift << " luma " << p.fLuma << " saturation " << p.fSaturation
            << " mode " << p.isToCropEfx;
    }
}

// A third of a turn carries each primary to the next: (c0, c1, c2) = (1, 0, 0) to (0, 1, 0).
TEST_F(HueShift, ThirdTurnPermutesPrimaries) {
    Picture src(3, 1), dst(3, 1);
    // The alphas 10, 20 and 30 differ from 255, so the comparison also shows that shifted pixels
    // become opaque.
    src.Fill({255, 0, 0, 10, 0, 255, 0, 20, 0, 0, 255, 30});
    HueShiftParams p{1.0f / 3, 1.0f, 1.0f, 0, 0.0f};
    ASSERT_EQ(0, engine.GPU_HueShift(&src.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB({0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255}), 3, 1));
}

TEST_F(HueShift, FieldLayoutSplitsEachField) {
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Random(16, 8, 43));
    // Mode 1 at 0.5 keeps the source in columns 8..15 and 24..31 of each 32-pixel row, the right
    // half of each field.
    HueShiftParams p{0.3f, 1.0f, 1.0f, 1, 0.5f};
    ASSERT_EQ(0, engine.GPU_HueShift(&src.rec, -1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Shifted(src.pixels, 32, 16, p)), 32));
}

}  // namespace
}  // namespace tessaro::test
