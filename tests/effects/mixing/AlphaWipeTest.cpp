#include "tests/effects/mixing/CpuSampling.h"
#include "tests/support/EngineFixture.h"

#include <limits>

namespace tessaro::test {
namespace {

using AlphaWipe = EngineTest;

// w x h frame, or fields side by side when `fields` (first field: the Field1 pair).
Pixels Model(const Picture& a, const Picture& b, const Picture& m, const AlphaWipeParams& p, bool fields) {
    const int w = a.width, h = a.height;
    const int tw = fields ? 2 * w : w, th = fields ? h / 2 : h;
    const Texture t1{&a.pixels, tw, th}, t2{&b.pixels, tw, th}, tm{&m.pixels, tw, th};
    return SwapRB(Expected(tw, th, [&](int x, int y, std::uint8_t* o) {
        const bool first = fields && x < w;
        const float u = fields ? (x < w ? Centre(x, w) / 2 : Centre(x - w, w) / 2 + 0.5f) : Centre(x, tw);
        const float v = Centre(y, th);
        const float k = FiveTaps(tm, u, v, (first ? p.fProgressField1 : p.fProgress) / 255.0f,
                                 first ? p.fSoftField1 : p.fSoft, 640.0f, 480.0f);
        const Vec4 c1 = t1.At(u, v), c2 = t2.At(u, v);
        Vec4 c{};
        for (int i = 0; i < 4; ++i) c[i] = c1[i] * (1 - k) + c2[i] * k;
        // Source-alpha blending over the transparent target.
        for (int i = 0; i < 3; ++i) o[i] = ToByte(c[i] * c[3]);
        o[3] = ToByte(c[3] * c[3]);
    }));
}

// A mask whose alpha runs through every band position: 0 in the first pixel, then steps of 3.
Pixels MaskRamp(int w, int h) {
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        o[0] = o[1] = o[2] = 0;
        o[3] = static_cast<std::uint8_t>(std::min(255, (y * w + x) * 2));
    });
}

TEST_F(AlphaWipe, KeyEdgesAndLimits) {
    constexpr int w = 16, h = 8;
    Picture a(w, h), b(w, h), mask(w, h), dst(w, h);
    a.Fill(Uniform(w, h, 200, 100, 50, 255));
    b.Fill(Random(w, h, 7));
    mask.Fill(MaskRamp(w, h));
    const AlphaWipeParams cases[] = {
        {0, 0, 0, 0, 0, 0, 0},          // hard edge at 0: mask alpha 0 keeps the first source
        {100, 0, 0, 0, 0, 0, 0},        // hard edge inside the ramp, a mask value on the level
        {255, 0, 10, 0, 0, 0, 0},       // level 1: the first source everywhere
        {128, 0, 20, 0, 0, 0, 0},       // a band around the middle
        {60, 0, 64, 0, 0, 0, 0},        // widest taps
        {60, 0, 200, 0, 0, 0, 0},       // taps stay, the band grows
        {-40, 0, -5, 0, 0, 0, 0},       // below the scale, a negative softness
    };
    for (const AlphaWipeParams& p : cases) {
        AlphaWipeParams q = p;
        ASSERT_EQ(0, engine.GPU_MixAlphaWipeARGB(&a.rec, &b.rec, &mask.rec, 0, &dst.rec, &q));
        EXPECT_TRUE(PixelsNear(dst.pixels, Model(a, b, mask, p, false), w))
            << "progress " << p.fProgress << " soft " << p.fSoft;
    }
}

// On the 640 x 480 reference size the widest taps reach 1.4 and 3.2 pixels along the diagonal,
// so a mask of small checks shows each tap's weight.
TEST_F(AlphaWipe, TapsOnTheReferenceSize) {
    constexpr int w = 640, h = 480;
    Picture a(w, h), b(w, h), mask(w, h), dst(w, h);
    a.Fill(Uniform(w, h, 0, 0, 0, 255));
    b.Fill(Uniform(w, h, 255, 255, 255, 255));
    mask.Fill(Expected(w, h, [](int x, int y, std::uint8_t* o) {
        o[0] = o[1] = o[2] = 0;
        o[3] = ((x / 3 + y / 5) % 2) ? 255 : 0;
    }));
    for (float soft : {32.0f, 64.0f}) {
        AlphaWipeParams p{128, 0, soft, 0, 0, 0, 0};
        ASSERT_EQ(0, engine.GPU_MixAlphaWipeARGB(&a.rec, &b.rec, &mask.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, Model(a, b, mask, p, false), w)) << "soft " << soft;
    }
}

TEST_F(AlphaWipe, FirstFieldHasItsOwnPair) {
    constexpr int w = 16, h = 8;
    Picture a(w, h, 1), b(w, h, 1), mask(w, h, 1), dst(w, h, 1);
    a.Fill(Random(w, h, 8));
    b.Fill(Random(w, h, 9));
    mask.Fill(MaskRamp(w, h));
    AlphaWipeParams p{90, 0, 15, 200, 0, 40, 0};
    ASSERT_EQ(0, engine.GPU_MixAlphaWipeARGB(&a.rec, &b.rec, &mask.rec, -1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, Model(a, b, mask, p, true), w));
}

TEST_F(AlphaWipe, BadInput) {
    Picture a(4, 2), b(4, 2), mask(4, 2), dst(4, 2);
    a.Fill(Random(4, 2, 1));
    b.Fill(Random(4, 2, 2));
    mask.Fill(Random(4, 2, 3));
    AlphaWipeParams p{10, 0, 0, 10, 0, 0, 0};
    EXPECT_EQ(-1, engine.GPU_MixAlphaWipeARGB(&a.rec, &b.rec, nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_MixAlphaWipeARGB(&a.rec, &b.rec, &mask.rec, 0, nullptr, &p));
    // A null record keeps the previous parameters.
    ASSERT_EQ(0, engine.GPU_MixAlphaWipeARGB(&a.rec, &b.rec, &mask.rec, 0, &dst.rec, &p));
    const Pixels before = dst.pixels;
    ASSERT_EQ(0, engine.GPU_MixAlphaWipeARGB(&a.rec, &b.rec, &mask.rec, 0, &dst.rec, nullptr));
    EXPECT_EQ(before, dst.pixels);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (AlphaWipeParams bad : {AlphaWipeParams{nan, 0, nan, nan, 0, nan, 0}, AlphaWipeParams{inf, 0, inf, -inf, 0, -inf, 0}}) {
        EXPECT_EQ(0, engine.GPU_MixAlphaWipeARGB(&a.rec, &b.rec, &mask.rec, 1, &dst.rec, &bad));
    }
}

}  // namespace
}  // namespace tessaro::test
