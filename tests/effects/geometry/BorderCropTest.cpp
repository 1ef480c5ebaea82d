/*
 * Checks borders and crops against a CPU model that works in fractions of the picture. Model cuts
 * away the cropped margin, then applies four bands that recolour the pixel, fade its alpha or do
 * both, depending on the style. Record builds the parameters, and the tests compare frames, field
 * layouts and odd values with the model, while a few results are also checked directly.
 */
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace tessaro::test {
namespace {

using BorderCrop = EngineTest;

// Alpha factor at distance d inside an edge, for example 0.5 at d = 0.1 and m = 0.2. It never
// falls below 0.02, and a ramp length of 0 gives 1, a hard edge, instead of a division by zero.
float Ramp(float d, float m) { return m > 0 ? std::clamp(d / m, 0.02f, 1.0f) : 1.0f; }

// The effect on a w x h picture, or on each field's half of a field-split one.
Pixels Model(const Picture& src, const BorderCropParams& p, bool fields) {
    const int w = src.width, h = src.height;
    // A field-split 16 x 8 picture is stored as 32 x 4, with one field in each half.
    const int tw = fields ? 2 * w : w, th = fields ? h / 2 : h;
    // NaN and huge values are dealt with before the cast, as converting them to int is undefined.
    // The limits lose nothing: everything from 4 up acts alike, and values between -1 and 0
    // truncate to 0.
    const float mode = std::isnan(p.fBordMode) ? 0.0f : std::clamp(p.fBordMode, -1.0f, 4.0f);
    const int style = static_cast<int>(mode);
    return SwapRB(Expected(tw, th, [&](int x, int y, std::uint8_t* o) {
        // The position starts again in the right half: x = 17 with w = 16 counts as column 1.
        const int fx0 = fields ? x % w : x;
        const float u = (static_cast<float>(fx0) + 0.5f) / static_cast<float>(w);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(th);
        const std::uint8_t* s = src.pixels.data() + (static_cast<std::size_t>(y) * tw + x) * 4;
        float c[4] = {s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f};
        const float b[4] = {p.ucBordColR / 255.0f, p.ucBordColG / 255.0f, p.ucBordColB / 255.0f, p.fBordAlpha};
        const auto take = [&](float a) { std::copy(b, b + 3, c), c[3] = a; };
        const float xR = 1 - p.fCropX2, yT = 1 - p.fCropY2;
        // A cropped pixel takes the border's colour with alpha 0, not black.
        if (u < p.fCropX1 || u > xR || v < p.fCropY1 || v > yT) take(0);
        float gx = 1, gy = 1;
        // One ramp length serves all four bands, taken from the first pair of widths only. With
        // 0.2 and 0.3 it is 0.2, so a right band 0.15 wide reaches at most 0.75 before it ends.
        const float m = std::min(p.fDimBordX, p.fDimBordY);
        // Styles 0 and 1 only colour, 3 only fades the picture, and 2 and 4 do both.
        const bool fades = style > 1, coloured = style != 3;
        if (u > p.fCropX1 && u < p.fCropX1 + p.fDimBordX && v > p.fCropY1 && v <= yT) {
            if (fades) gx = Ramp(u - p.fCropX1, m);
            if (coloured) take(b[3]);
        }
        // The order counts where bands overlap: the right band replaces the left one's gx, and the
        // last band replaces gy in the same way.
        if (u < xR && u > xR - p.fDimBordX2 && v > p.fCropY1 && v <= yT) {
            if (fades) gx = Ramp(xR - u, m);
            if (coloured) take(b[3]);
        }
        if (v > p.fCropY1 && v < p.fCropY1 + p.fDimBordY2 && u > p.fCropX1 && u <= xR) {
            if (fades) gy = Ramp(v - p.fCropY1, m);
            if (coloured) take(b[3]);
        }
        if (v < yT && v > yT - p.fDimBordY && u > p.fCropX1 && u <= xR) {
            if (fades) gy = Ramp(yT - v, m);
            if (coloured) take(b[3]);
        }
        for (int k = 0; k < 3; ++k) o[k] = ToByte(c[k]);
        // In a corner both factors apply, so two ramps at 0.5 leave a quarter of the alpha.
        o[3] = ToByte(c[3] * gx * gy);
    }));
}

BorderCropParams Record(float mode, float dx, float dy, float dx2, float dy2, float crop) {
    BorderCropParams p{};
    p.fDimBordX = dx;
    p.fDimBordY = dy;
    p.fDimBordX2 = dx2;
    p.fDimBordY2 = dy2;
    p.ucBordColR = 30;
    p.ucBordColG = 140;
    p.ucBordColB = 250;
    // The model does not read this field, so a value here must not show in the picture.
    p.ucReserved = 99;
    p.fBordMode = mode;
    p.fBordAlpha = 0.8f;
    p.fCropX1 = crop;
    p.fCropY1 = crop;
    p.fCropX2 = crop;
    p.fCropY2 = crop;
    return p;
}

TEST_F(BorderCrop, StylesAndCrops) {
    constexpr int w = 16, h = 8;
    Picture src(w, h), dst(w, h);
    src.Fill(Random(w, h, 21));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        BorderCropParams p;
    } cases[] = {
        {"all zero: a copy", BorderCropParams{}},
        {"crop only", Record(0, 0, 0, 0, 0, 0.1f)},
        {"solid", Record(0, 0.2f, 0.3f, 0.15f, 0.3f, 0.1f)},
        {"solid 1", Record(1, 0.2f, 0.3f, 0.15f, 0.3f, 0)},
        {"faded", Record(2, 0.2f, 0.3f, 0.15f, 0.3f, 0.1f)},
        {"feathered", Record(3, 0.2f, 0.3f, 0.15f, 0.3f, 0.1f)},
        {"above 3 fades", Record(4, 0.2f, 0.3f, 0.15f, 0.3f, 0)},
        {"2.9 truncates to 2", Record(2.9f, 0.2f, 0.3f, 0.15f, 0.3f, 0)},
        {"-0.5 truncates to 0", Record(-0.5f, 0.2f, 0.3f, 0.15f, 0.3f, 0)},
        {"huge style fades", Record(1e30f, 0.2f, 0.3f, 0.15f, 0.3f, 0)},
        {"NaN style is solid", Record(nan, 0.2f, 0.3f, 0.15f, 0.3f, 0)},
        // The ramp length is min(left, high-t) = 0: the other bands keep a hard edge.
        {"zero ramp length", Record(2, 0, 0.3f, 0.2f, 0.3f, 0.1f)},
        {"feathered, zero ramp", Record(3, 0.2f, 0, 0.2f, 0.3f, 0)},
        {"NaN alpha", Record(0, 0.2f, 0.3f, 0.15f, 0.3f, 0.1f)},
        {"infinite alpha", Record(2, 0.2f, 0.3f, 0.15f, 0.3f, 0.1f)},
    };
    // Record fixes alpha at 0.8, so these two are patched by position and have to stay the last
    // entries of the list.
    cases[std::size(cases) - 2].p.fBordAlpha = nan;
    cases[std::size(cases) - 1].p.fBordAlpha = std::numeric_limits<float>::infinity();
    for (const Case& c : cases) {
        BorderCropParams p = c.p;
        ASSERT_EQ(0, engine.GPU_BorderCropARGB(&src.rec, 0, &dst.rec, &p));
        // An alpha that is not finite counts as 0, the zero record's.
        BorderCropParams model = c.p;
        if (!std::isfinite(model.fBordAlpha)) model.fBordAlpha = 0.0f;
        EXPECT_TRUE(PixelsNear(dst.pixels, Model(src, model, false), w)) << c.what;
    }
}

// The feathered corner is the product of both ramps, down to 0.02 x 0.02 of the alpha.
TEST_F(BorderCrop, FeatheredEdgesFallToTwoPercent) {
    constexpr int w = 64, h = 64;
    Picture src(w, h), dst(w, h);
    src.Fill(Uniform(w, h, 10, 20, 30, 255));
    BorderCropParams p = Record(3, 0.5f, 0.5f, 0.5f, 0.5f, 0);
    ASSERT_EQ(0, engine.GPU_BorderCropARGB(&src.rec, 0, &dst.rec, &p));
    // Pixel 0 lies 1/128 from the edge: 1/64 of the ramp, below the 0.02 floor.
    EXPECT_EQ(ToByte(0.02f * 0.02f), dst.At(0, 0)[3]);
    // Column 32 lies just past the middle, where the right band's ramp is still 0.984, so the 0.02
    // floor of the row ramp decides the byte: 5.
    EXPECT_EQ(ToByte(0.02f), dst.At(32, 0)[3]);
    EXPECT_TRUE(PixelsNear(dst.pixels, Model(src, p, false), w));
}

TEST_F(BorderCrop, EachFieldHasItsOwnBorder) {
    constexpr int w = 16, h = 8;
    Picture src(w, h, 1), dst(w, h, 1);
    src.Fill(Random(w, h, 22));
    BorderCropParams p = Record(2, 0.2f, 0.3f, 0.15f, 0.3f, 0.1f);
    ASSERT_EQ(0, engine.GPU_BorderCropARGB(&src.rec, -1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, Model(src, p, true), w));
}

TEST_F(BorderCrop, BadInput) {
    Picture src(4, 2), dst(4, 2);
    src.Fill(Random(4, 2, 1));
    EXPECT_EQ(-1, engine.GPU_BorderCropARGB(nullptr, 0, &dst.rec, nullptr));
    // A new instance with a null record: the zero record, a copy.
    ASSERT_EQ(0, engine.GPU_BorderCropARGB(&src.rec, 0, &dst.rec, nullptr));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 4, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN in each width and crop must still give success; the picture is left unchecked.
    BorderCropParams bad = Record(2, nan, nan, nan, nan, nan);
    EXPECT_EQ(0, engine.GPU_BorderCropARGB(&src.rec, 0, &dst.rec, &bad));
}

}  // namespace
}  // namespace tessaro::test
