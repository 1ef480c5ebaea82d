/*
 * Checks the brightness and contrast effect against a model of its arithmetic on the CPU. Each
 * test fills a source with seeded noise, runs the effect through the engine and compares the
 * result with a picture built pixel by pixel from Adjust or Keep. Both helpers read bytes in
 * memory order and write them with the first and third exchanged, as the read-back delivers them.
 * The effect remembers its last parameters, so the order of calls matters where null is passed.
 */
#include "tests/support/EngineFixture.h"

#include <algorithm>

namespace tessaro::test {
namespace {

// Factors and channel levels are 1 and offsets 0, which leaves a pixel's values as they were.
BrightContrParams Neutral() { return {1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0}; }

// The adjustment of one pixel given as memory bytes (B, G, R, A), returned in read-back order.
void Adjust(const BrightContrParams& p, const std::uint8_t* s, std::uint8_t* o) {
    // The floor keeps the division finite and positive. Gain 0.5 over white level 0 or -3 becomes
    // a factor of 500, so even byte 1 reaches 1.96 and clamps to 1.
    const float gain = p.dblColorGain / std::max(p.dblWhiteLevel, 0.001f);
    const float black = 1.0f / std::max(1.0f - p.dblBlackLevel, 0.001f);
    // Blue comes first to match the byte order of s.
    const float level[3] = {p.dblBlevel, p.dblGlevel, p.dblRlevel};
    for (int c = 0; c < 3; ++c) {
        float v = s[c] / 255.0f * gain + p.dblBrightness;
        // Contrast turns around mid-grey: 0 changes nothing, and -1 makes the factor 0, so every
        // channel becomes 0.5.
        v = 0.5f + (v - 0.5f) * (p.dblContrast + 1.0f);
        // The clamp must come before the levels. Brightness 2 is cut to 1 here, and a channel
        // level of 0.5 then gives 0.5; unclamped, the channel would stay at full.
        v = std::clamp(v, 0.0f, 1.0f);
        // White stays fixed while the black level moves to 0: with level 0.25 the factor is 1.333,
        // and 0.25 becomes 1 - 0.75 * 1.333 = 0.
        v = 1.0f - (1.0f - v) * black;
        v += level[c] - 1.0f + p.dblLumalevel;
        o[2 - c] = ToByte(v);
    }
    o[3] = s[3];
}

void Keep(const std::uint8_t* s, std::uint8_t* o) {
    o[0] = s[2];
    o[1] = s[1];
    o[2] = s[0];
    o[3] = s[3];
}

using BrightContrTest = EngineTest;

TEST_F(BrightContrTest, FormulasOnAFrame) {
    const struct {
        const char* name;
        BrightContrParams p;
    } cases[] = {
        {"neutral", Neutral()},
        {"gain, brightness, contrast", {1.4f, 1.1f, 0.05f, 0.3f, 0, 0, 1, 1, 1, 0, 0}},
        {"black level and levels", {1, 1, 0, -0.2f, 0.25f, 0.02f, 1.1f, 0.9f, 1.05f, 0, 0}},
        {"white level 0 saturates", {0.5f, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0}},
        {"negative white level", {0.5f, -3, 0, 0, 0, 0, 1, 1, 1, 0, 0}},
        {"black level 1", {1, 1, 0, 0, 1, 0, 1, 1, 1, 0, 0}},
        {"contrast -1 flattens", {1, 1, 0, -1, 0, 0, 1, 1, 1, 0, 0}},
        {"clamp before the levels", {1, 1, 2, 0, 0, 0, 0.5f, 1, 1, 0, 0}},
    };
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 11));
    for (const auto& c : cases) {
        BrightContrParams p = c.p;
        ASSERT_EQ(0, engine.GPU_BrightContrRGB(&src.rec, 0, &dst.rec, &p));
        const Pixels want = Expected(16, 8, [&](int x, int y, std::uint8_t* o) { Adjust(p, src.At(x, y), o); });
        EXPECT_TRUE(PixelsNear(dst.pixels, want, 16)) << c.name;
    }
}

TEST_F(BrightContrTest, SplitPreviewOnFramesAndFields) {
    BrightContrParams p{1.5f, 1, 0.1f, 0.2f, 0, 0, 1, 1, 1, 0, 0.5f};
    const struct {
        // Modes 3 and -1 adjust no pixel at all, unlike mode 0 in the other tests, which adjusts
        // the whole picture.
        int mode, field;
    } cases[] = {{1, 0}, {2, 0}, {3, 0}, {-1, 0}, {1, 1}, {2, 1}};
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 12));
    for (const auto& c : cases) {
        p.isToCropEfx = c.mode;
        ASSERT_EQ(0, engine.GPU_BrightContrRGB(&src.rec, c.field, &dst.rec, &p));
        // The split stands at the same place in both fields: x of the frame, not of the field pair.
        const Pixels expect = Expected(16, 8, [&](int x, int y, std::uint8_t* o) {
            // Pixel centres avoid a tie at the split: x = 7 gives 0.469 and x = 8 gives 0.531. The
            // 0.5 below repeats the last value of p, so the two must change together.
            const float u = (static_cast<float>(x) + 0.5f) / 16.0f;
            const bool apply = (c.mode == 1 && u > 0.5f) || (c.mode == 2 && u < 0.5f);
            apply ? Adjust(p, src.At(x, y), o) : Keep(src.At(x, y), o);
        });
        EXPECT_TRUE(PixelsNear(dst.pixels, expect, 16)) << "mode " << c.mode << " field " << c.field;
    }
}

TEST_F(BrightContrTest, NullParametersKeepThePreviousCopy) {
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 13));
    // A fresh instance has an all-zero copy: gain 0 over white level 0.001, so every channel is 0.
    ASSERT_EQ(0, engine.GPU_BrightContrRGB(&src.rec, 0, &dst.rec, nullptr));
    const BrightContrParams zero{};
    EXPECT_TRUE(PixelsNear(dst.pixels, Expected(16, 8, [&](int x, int y, std::uint8_t* o) { Adjust(zero, src.At(x, y), o); }), 16));
    BrightContrParams p{1.2f, 1, 0, 0.1f, 0, 0, 1, 1, 1, 0, 0};
    ASSERT_EQ(0, engine.GPU_BrightContrRGB(&src.rec, 0, &dst.rec, &p));
    // This must repeat the result of p, not fall back to the zero copy.
    ASSERT_EQ(0, engine.GPU_BrightContrRGB(&src.rec, 0, &dst.rec, nullptr));
    EXPECT_TRUE(PixelsNear(dst.pixels, Expected(16, 8, [&](int x, int y, std::uint8_t* o) { Adjust(p, src.At(x, y), o); }), 16));
}

TEST_F(BrightContrTest, FieldLayoutOnPalFrame) {
    BrightContrParams p{1.3f, 1, -0.05f, 0.4f, 0.1f, 0, 1, 1, 1, 0, 0};
    Picture src(720, 576), dst(720, 576);
    src.Fill(Random(720, 576, 14));
    ASSERT_EQ(0, engine.GPU_BrightContrRGB(&src.rec, -1, &dst.rec, &p));  // frames: not interlaced
    const Pixels want = Expected(720, 576, [&](int x, int y, std::uint8_t* o) { Adjust(p, src.At(x, y), o); });
    EXPECT_TRUE(PixelsNear(dst.pixels, want, 720));
    src.rec.isInterlaced = 1;
    dst.rec.isInterlaced = 1;
    ASSERT_EQ(0, engine.GPU_BrightContrRGB(&src.rec, -1, &dst.rec, &p));
    EXPECT_EQ(1440, dst.rec.iGpuWidth);
    // The same expected picture serves both layouts, because the adjustment of a pixel does not
    // depend on its neighbours or its position.
    EXPECT_TRUE(PixelsNear(dst.pixels, want, 720));
}

}  // namespace
}  // namespace tessaro::test
