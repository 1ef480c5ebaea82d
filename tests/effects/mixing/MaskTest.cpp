/*
 * Checks that GPU_Mask keeps a picture's colours and takes its alpha from the first channel of a
 * second picture. Model recomputes the result on the CPU: it reads the mask upside down, through
 * SpiralFirst when there is softness, and inverts it on request. The tests run engine and model on
 * the same pictures, as frames and as fields side by side.
 */
#include "tests/effects/mixing/CpuSampling.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <limits>

namespace tessaro::test {
namespace {

using Mask = EngineTest;

float SpiralFirst(const Texture& t, float u, float v, float r) {
    // The taps form a golden-angle spiral. The square root spreads them evenly over the disc, from
    // its centre at i = 0 out to almost r. Since r is in texture units, 0.04 on a 16 x 8 mask
    // reaches 0.64 texels across but 0.32 down.
    float acc = 0.5f;
    for (int i = 0; i < 150; ++i) {
        const float angle = static_cast<float>(i) * 2.399963229728653f;
        const float d = std::sqrt(static_cast<float>(i) / 150.0f) * r;
        acc += t.At(u + d * std::cos(angle), v + d * std::sin(angle))[0];
    }
    return acc / 150.0f;
}

// Frames, or the fields side by side (each reading its own half of picture and mask).
Pixels Model(const Picture& pic, const Picture& mask, float soft, bool inverted, bool fields) {
    const int w = pic.width, h = pic.height;
    const int tw = fields ? 2 * w : w, th = fields ? h / 2 : h;
    const Texture tp{&pic.pixels, tw, th}, tm{&mask.pixels, tw, th};
    return SwapRB(Expected(tw, th, [&](int x, int y, std::uint8_t* o) {
        const float u = fields ? (x < w ? Centre(x, w) / 2 : Centre(x - w, w) / 2 + 0.5f) : Centre(x, tw);
        const float v = Centre(y, th);
        const Vec4 c = tp.At(u, v);
        // The mask is flipped vertically: on 8 lines, row 0 has v = 0.0625 and reads 0.9375, row
        // 7. Zero or negative softness takes a single texel.
        float m = soft > 0 ? SpiralFirst(tm, u, 1 - v, 0.04f * soft / 100) : tm.At(u, 1 - v)[0];
        if (inverted) m = 1 - m;
        StoreBytes({c[0], c[1], c[2], m}, o);
    }));
}

Pixels SmoothMask(int w, int h) {
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        // On 16 x 8 the largest value is 15 * 12 + 7 * 9 = 243, so the ramp does not wrap.
        o[0] = static_cast<std::uint8_t>(x * 12 + y * 9);
        o[1] = 255;  // only the first channel counts
        o[2] = 0;
        o[3] = 17;
    });
}

TEST_F(Mask, AlphaFromTheMask) {
    constexpr int w = 16, h = 8;
    Picture pic(w, h), mask(w, h), dst(w, h);
    pic.Fill(Random(w, h, 5));
    mask.Fill(SmoothMask(w, h));
    struct Case {
        float soft, reverse;
        bool inverted;
    };
    // Reverse values other than 0 and 1 invert as 1 does.
    for (const Case& c : {Case{0, 0, false}, Case{0, 1, true}, Case{0, 2.5f, true}, Case{0, -1, true},
                          Case{50, 0, false}, Case{100, 1, true}, Case{-10, 0, false}}) {
        MaskParams p{0, c.soft, c.reverse};
        ASSERT_EQ(0, engine.GPU_Mask(&pic.rec, &mask.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, Model(pic, mask, c.soft, c.inverted, false), w))
            << "soft " << c.soft << " reverse " << c.reverse;
    }
}

// The blur's sum starts at 0.5: a uniform mask of 100 / 255 comes out 0.5 / 150 higher, 101.
TEST_F(Mask, SpiralLiftOnAUniformMask) {
    constexpr int w = 16, h = 8;
    Picture pic(w, h), mask(w, h), dst(w, h);
    pic.Fill(Uniform(w, h, 1, 2, 3, 4));
    mask.Fill(Uniform(w, h, 100, 0, 0, 0));
    MaskParams p{0, 100, 0};
    ASSERT_EQ(0, engine.GPU_Mask(&pic.rec, &mask.rec, 0, &dst.rec, &p));
    // Bytes 0 and 2 change places, and the picture's own alpha of 4 gives way to the mask's 101.
    EXPECT_TRUE(PixelsNear(dst.pixels, Uniform(w, h, 3, 2, 1, 101), w, 0));
}

TEST_F(Mask, FieldsReadTheirOwnHalves) {
    constexpr int w = 16, h = 8;
    Picture pic(w, h), mask(w, h), dst(w, h);
    pic.Fill(Random(w, h, 6));
    mask.Fill(Random(w, h, 7));
    // Softness 0 means one mask texel per pixel, so no spiral tap can cross into the other field's
    // half.
    MaskParams p{0, 0, 1};
    ASSERT_EQ(0, engine.GPU_Mask(&pic.rec, &mask.rec, 1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, Model(pic, mask, 0, true, true), w));
}

TEST_F(Mask, BadInput) {
    Picture pic(4, 2), mask(4, 2), dst(4, 2);
    pic.Fill(Random(4, 2, 1));
    mask.Fill(Random(4, 2, 2));
    MaskParams p{0, 0, 0};
    EXPECT_EQ(-1, engine.GPU_Mask(&pic.rec, nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_Mask(nullptr, &mask.rec, 0, &dst.rec, &p));
    ASSERT_EQ(0, engine.GPU_Mask(&pic.rec, &mask.rec, 0, &dst.rec, &p));
    const Pixels before = dst.pixels;
    ASSERT_EQ(0, engine.GPU_Mask(&pic.rec, &mask.rec, 0, &dst.rec, nullptr));
    EXPECT_EQ(before, dst.pixels);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MaskParams bad{0, nan, nan};
    EXPECT_EQ(0, engine.GPU_Mask(&pic.rec, &mask.rec, 0, &dst.rec, &bad));
    // NaN softness fails the test for > 0 and NaN reverse differs from 0, hence an unblurred,
    // inverted mask.
    EXPECT_TRUE(PixelsNear(dst.pixels, Model(pic, mask, 0, true, false), 4));
}

}  // namespace
}  // namespace tessaro::test
