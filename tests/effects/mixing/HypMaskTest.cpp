#include "tests/effects/mixing/CpuSampling.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <limits>

namespace tessaro::test {
namespace {

using HypMask = EngineTest;

// A w x h frame; the taps are spaced in texels of the mask's own texture (mw x mh).
Pixels Frame(const Pixels& pic, int w, int h, const Pixels& mask, int mw, int mh, const HypMaskParams& p) {
    const Texture tp{&pic, w, h}, tm{&mask, mw, mh};
    float level = std::min(p.fProgress / 100.0f, 1.0f);
    if (p.isReverse != 0) level = 1 - level;
    return SwapRB(Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        const float u = Centre(x, w), v = Centre(y, h);
        float k = FiveTaps(tm, u, v, level, p.fSoft, static_cast<float>(mw), static_cast<float>(mh));
        if (p.isInverted != 0) k = 1 - k;
        const Vec4 c = tp.At(u, v);
        StoreBytes({c[0], c[1], c[2], k}, o);
    }));
}

// Frames, or the fields side by side, each field a frame of its own.
Pixels Model(const Picture& pic, const Picture& mask, const HypMaskParams& p, bool fields) {
    if (!fields) return Frame(pic.pixels, pic.width, pic.height, mask.pixels, mask.width, mask.height, p);
    const int mw = 2 * mask.width, mh = mask.height / 2;
    return PerField(pic.pixels, 2 * pic.width, pic.height / 2, [&](const Pixels& half, int w, int h, int f) {
        return Frame(half, w, h, FieldHalf(mask.pixels, mw, mh, f), mw / 2, mh, p);
    });
}

// Alpha 0 in the first pixel, rising by 1 per pixel and jumping every third column, so that
// both the band's ramp and the taps show.
Pixels MaskSteps(int w, int h) {
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        o[0] = o[1] = o[2] = 90;
        o[3] = static_cast<std::uint8_t>(std::min(255, y * w + x + ((x / 3) % 2) * 120));
    });
}

TEST_F(HypMask, ThresholdMatte) {
    constexpr int w = 32, h = 16;
    Picture pic(w, h), mask(w, h), dst(w, h);
    pic.Fill(Random(w, h, 11));
    mask.Fill(MaskSteps(w, h));
    const HypMaskParams cases[] = {
        {0, 10, 0, 0},    // ramp from mask 0 to 0.04
        {150, 10, 0, 0},  // counts as 100: transparent
        {30, 0, 0, 0},    // hard edge
        {0, 0, 0, 0},     // hard edge on mask 0, which stays transparent
        {45, 20, 0, 1},   // inverted
        {45, 64, 0, 0},   // widest taps
        {45, 100, 1, 0},  // reversed: level 0.55
        {-20, -5, 0, 0},
    };
    for (const HypMaskParams& p : cases) {
        HypMaskParams q = p;
        ASSERT_EQ(0, engine.GPU_HypMask(&pic.rec, &mask.rec, 0, &dst.rec, &q));
        EXPECT_TRUE(PixelsNear(dst.pixels, Model(pic, mask, p, false), w))
            << "progress " << p.fProgress << " soft " << p.fSoft << " reverse " << p.isReverse
            << " inverted " << p.isInverted;
    }
}

// Reversed progress p is plain progress 100 - p.
TEST_F(HypMask, ReverseIsTheComplementaryProgress) {
    constexpr int w = 32, h = 16;
    Picture pic(w, h), mask(w, h), a(w, h), b(w, h);
    pic.Fill(Random(w, h, 12));
    mask.Fill(MaskSteps(w, h));
    for (float p : {0.0f, 30.0f, 70.0f}) {
        HypMaskParams reversed{p, 30, 1, 0}, plain{100 - p, 30, 0, 0};
        ASSERT_EQ(0, engine.GPU_HypMask(&pic.rec, &mask.rec, 0, &a.rec, &reversed));
        ASSERT_EQ(0, engine.GPU_HypMask(&pic.rec, &mask.rec, 0, &b.rec, &plain));
        EXPECT_TRUE(PixelsNear(a.pixels, b.pixels, w)) << "progress " << p;
    }
}

// The tap spacing follows the mask's own texture: here a quarter of the picture's size, and in
// the field layout the side-by-side shape.
TEST_F(HypMask, TapsInTexelsOfTheBoundMask) {
    constexpr int w = 32, h = 16;
    Picture pic(w, h), small(8, 4), dst(w, h);
    pic.Fill(Random(w, h, 13));
    small.Fill(MaskSteps(8, 4));
    HypMaskParams p{40, 64, 0, 0};
    ASSERT_EQ(0, engine.GPU_HypMask(&pic.rec, &small.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, Model(pic, small, p, false), w));

    Picture mask(w, h);
    mask.Fill(MaskSteps(w, h));
    ASSERT_EQ(0, engine.GPU_HypMask(&pic.rec, &mask.rec, 1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, Model(pic, mask, p, true), w));
}

TEST_F(HypMask, BadInput) {
    Picture pic(4, 2), mask(4, 2), dst(4, 2);
    pic.Fill(Random(4, 2, 1));
    mask.Fill(Random(4, 2, 2));
    EXPECT_EQ(-1, engine.GPU_HypMask(&pic.rec, nullptr, 0, &dst.rec, nullptr));
    HypMaskParams p{50, 10, 0, 0};
    ASSERT_EQ(0, engine.GPU_HypMask(&pic.rec, &mask.rec, 0, &dst.rec, &p));
    ASSERT_EQ(0, engine.GPU_HypMask(&pic.rec, &mask.rec, 0, &dst.rec, nullptr));
    EXPECT_TRUE(PixelsNear(dst.pixels, Model(pic, mask, p, false), 4));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (HypMaskParams bad : {HypMaskParams{nan, nan, nan, nan}, HypMaskParams{inf, inf, -inf, inf}}) {
        EXPECT_EQ(0, engine.GPU_HypMask(&pic.rec, &mask.rec, 0, &dst.rec, &bad));
    }
}

}  // namespace
}  // namespace tessaro::test
