/*
 * Checks the engine's colour temperature tint against a CPU model of the formula. Tinted feeds
 * each pixel to Tint, which gets the colour of the light from Light, blends it in and then partly
 * restores the source's lightness. The tests compare that picture, with red and blue swapped, to
 * what the engine wrote, for frames and for the field layout.
 */
#include "tests/effects/colour/ColourTestUtil.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>

namespace tessaro::test {
namespace {

using ColorTemp = EngineTest;

float Sat(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Piecewise fit of a light's colour, with t in hundreds of kelvin and a branch at 6600 K. At 6850
// K, t - 60 is 8.5, which gives red about 0.97, green about 0.96 and blue 1.
void Light(float kelvin, float out[3]) {
    const float t = std::clamp(kelvin, 1000.0f, 40000.0f) / 100.0f;
    if (t <= 66.0f) {
        out[0] = 1.0f;
        out[1] = Sat(0.39008157876901960784f * std::log(t) - 0.63184144378862745098f);
    } else {
        out[0] = Sat(1.29293618606274509804f * std::pow(t - 60.0f, -0.1332047592f));
        out[1] = Sat(1.12989086089529411765f * std::pow(t - 60.0f, -0.0755148492f));
    }
    // At 1000 K t is 10 and log(t - 10) has no finite value; the t <= 19 test yields 0 before it
    // is evaluated.
    out[2] = t >= 66.0f ? 1.0f : t <= 19.0f ? 0.0f : Sat(0.54320678911019607843f * std::log(t - 10.0f) - 1.19625408914f);
}

// (R, G, B) in, (R, G, B) out.
void Tint(const ColorTempParams& p, const float image[3], float out[3]) {
    const float r = image[0], g = image[1], b = image[2];
    // Lightness of the untinted pixel, midway between its largest and smallest channel; the result
    // is pulled back towards it below.
    const float l0 = (std::max({r, g, b}) + std::min({r, g, b})) / 2;
    // The blend reaches full strength just below fBlend 0.5: 0.3 gives 0.61, while 0.5 gives 1.01,
    // cut to 1.
    const float f = Sat(2 * p.fBlend + 0.01f);
    float light[3];
    Light(1000.0f + 39000.0f * (1.0f - p.fColorTemp), light);
    float bl[3];
    for (int c = 0; c < 3; ++c) bl[c] = image[c] + (image[c] * light[c] - image[c]) * f;
    // Keeps the divisions finite for greys, where m is 0. For black, s is 0 / 1e-10 = 0 and l0 is
    // 0, so the output stays 0.
    const float e = 1e-10f;
    const bool gb = bl[1] < bl[2];
    // Orders the channels so that q0 is the largest and m the spread, while q2 carries the
    // matching hue offset. Pure green gives q0 = 1, m = 1, q2 = -1/3 and so h = 1/3.
    const float x = gb ? bl[2] : bl[1], y = gb ? bl[1] : bl[2], z = gb ? -1.0f : 0.0f, w = gb ? 2.0f / 3 : -1.0f / 3;
    const bool rx = bl[0] < x;
    const float q0 = rx ? x : bl[0], q1 = y, q2 = rx ? w : z, q3 = rx ? bl[0] : x;
    const float m = q0 - std::min(q3, q1);
    const float h = std::fabs((q3 - q1) / (6 * m + e) + q2);
    const float lb = q0 - m / 2;
    const float s = m / (1 - std::fabs(2 * lb - 1) + e);
    const float hue[3] = {Sat(std::fabs(6 * h - 3) - 1), Sat(2 - std::fabs(6 * h - 2)), Sat(2 - std::fabs(6 * h - 4))};
    // Combines the tinted colour's saturation with the source's lightness, so the rebuilt colour
    // has the new hue at the old lightness.
    const float chroma = (1 - std::fabs(2 * l0 - 1)) * s;
    for (int c = 0; c < 3; ++c) {
        const float kept = (hue[c] - 0.5f) * chroma + l0;
        // Three quarters of the lightness-preserving colour and one quarter of the plain blend.
        out[c] = bl[c] + (kept - bl[c]) * 0.75f;
    }
}

Pixels Tinted(const Pixels& src, int rowPixels, int passWidth, const ColorTempParams& p) {
    return MapPixels(src, rowPixels, passWidth, [&](float u0, const std::uint8_t* in, std::uint8_t* o) {
        const bool apply = SplitApplies(p.isToCropEfx, u0, p.iCropPosX);
        // Tint works in R, G, B while byte 0 is blue, so the channels are reversed here and again
        // on the way out.
        const float image[3] = {Unit(in[2]), Unit(in[1]), Unit(in[0])};
        float t[3];
        Tint(p, image, t);
        o[0] = apply ? ToByte(t[2]) : in[0];
        o[1] = apply ? ToByte(t[1]) : in[1];
        o[2] = apply ? ToByte(t[0]) : in[2];
        // Tinted pixels become opaque; those outside the split keep their source alpha.
        o[3] = apply ? 255 : in[3];
    });
}

TEST_F(ColorTemp, TintAgainstTheFormula) {
    const ColorTempParams cases[] = {
        {0.85f, 0.5f, 0, 0.5f},   // about 6850 K, just above the branch point
        {0.0f, 0.3f, 0, 0.5f},    // 40000 K
        {1.0f, 0.25f, 0, 0.5f},   // 1000 K
        {0.95f, 1.0f, 0, 0.5f},   // 2950 K: blue from the logarithm
        {0.5f, 0.0f, 0, 0.5f},    // fBlend 0 still tints by 0.01
        {-0.5f, 0.5f, 0, 0.5f},   // clamped to 40000 K
        {1.5f, 0.5f, 0, 0.5f},    // clamped to 1000 K
        {0.9f, 0.5f, 1, 0.5f},    // right of the split
        {0.9f, 0.5f, 2, 0.3f},    // left of the split
        {0.9f, 0.5f, 3, 0.5f},    // nowhere
    };
    Picture src(16, 8), dst(16, 8);
    Pixels pixels = Random(16, 8, 47);
    for (int c = 0; c < 4; ++c) pixels[c] = 0;  // a black pixel stays black
    src.Fill(pixels);
    for (const ColorTempParams& p : cases) {
        ColorTempParams copy = p;
        ASSERT_EQ(0, engine.GPU_ColorTemp(&src.rec, 0, &dst.rec, &copy));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Tinted(src.pixels, 16, 16, p)), 16))
            << "temperature " << p.fColorTemp << " blend " << p.fBlend << " mode " << p.isToCropEfx;
    }
}

TEST_F(ColorTemp, FieldLayoutSplitsEachField) {
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Random(16, 8, 53));
    // Mode 2 at 0.5 tints columns 0..7 and 16..23 of each 32-pixel row, the left half of each
    // field.
    ColorTempParams p{0.8f, 0.5f, 2, 0.5f};
    ASSERT_EQ(0, engine.GPU_ColorTemp(&src.rec, 1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Tinted(src.pixels, 32, 16, p)), 32));
}

}  // namespace
}  // namespace tessaro::test
