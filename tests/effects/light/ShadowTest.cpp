/*
 * Checks the engine's shadow effect against a CPU model in which the picture's alpha, shifted and
 * optionally blurred, is coloured and laid under the picture. The picture tests fill a source with
 * chosen alpha, run GPU_Shadow and compare the destination with ExpectShadow or with a plain
 * colour worked out by hand. The model samples the source bytes in texture order and swaps
 * channels 0 and 2 only when it stores a pixel. Sources in the field layout are modelled in their
 * side-by-side shape, twice as wide and half as high.
 */
#include "tests/effects/light/Sampling.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <limits>

namespace tessaro::test {
namespace {

using ShadowTest = EngineTest;

// The expected read-back over the picture's GPU shape (w x h); with `fields` each half is a field
// drawn as a frame of its own.
Pixels ExpectShadow(const Pixels& src, int w, int h, const ShadowParams& p, bool fields) {
    // The inner call passes false, so the recursion is one level deep, and shifts and tap
    // distances are then measured on the field's own size.
    if (fields) {
        return PerField(src, w, h, [&](const Pixels& f, int fw, int fh, int) { return ExpectShadow(f, fw, fh, p, false); });
    }
    const Texture tex{src, w, h};
    // Softness 50 gives sigma 2. Only sigma squared is used below, so -75 blurs exactly like 75.
    const float sigma = p.dblSoftness / 25.0f;
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        const float u = Centre(x, w), v = Centre(y, h);
        // One unit of shift is a third of a texel: 6 / (3 * 16) is 2 texels on a 16-wide picture.
        // Sampling to the left moves the shadow right; the plus sign for v reads a later row,
        // which moves it up.
        const float su = u - p.dblShdwX / (3.0f * static_cast<float>(w));
        const float sv = v + p.dblShdwY / (3.0f * static_cast<float>(h));
        float shadow = 0.0f;
        // Exactly zero has its own branch because the weights below divide by sigma squared.
        if (p.dblSoftness == 0.0f) {
            shadow = tex.Nearest(su, sv)[3];
        } else {
            // Dividing by the sum of the 81 weights leaves an area of constant alpha unchanged,
            // whatever the sigma.
            float sum = 0.0f, weights = 0.0f;
            for (int i = -4; i <= 4; ++i) {
                for (int j = -4; j <= 4; ++j) {
                    const float wt = std::exp(-static_cast<float>(i * i) / (2 * sigma * sigma)) *
                                     std::exp(-static_cast<float>(j * j) / (2 * sigma * sigma));
                    sum += tex.Nearest(su + static_cast<float>(i) / 512, sv + static_cast<float>(j) / 512)[3] * wt;
                    weights += wt;
                }
            }
            shadow = sum / weights;
        }
        const Rgba col = tex.Texel(x, y);
        const float a = col[3];
        const float sh = shadow * p.valColA;
        // The shadow's colour shows only where the picture leaves room: with a = 0.5 and sh = 0.8,
        // k is 0.4.
        const float k = std::clamp((1 - a) * sh, 0.0f, 1.0f);
        // Channel 0 takes valColB, which StoreSwapped then writes to byte 2.
        const float colour[3] = {p.valColB, p.valColG, p.valColR};
        Rgba out{};
        for (int c = 0; c < 3; ++c) out[c] = std::clamp(col[c] * a, 0.0f, 1.0f) + k * colour[c];
        // The alphas are added and clamped, not composited: 0.5 and 0.8 give 1, not 0.9.
        out[3] = std::clamp(a + sh, 0.0f, 1.0f);
        StoreSwapped(out, o);
    });
}

// Random colours; an opaque block, a half-transparent column and clear elsewhere.
Pixels Cutout(int w, int h) {
    Pixels p = Random(w, h, 21);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // On 16 x 8 the block covers columns 4 to 9 and rows 2 to 5, and the half-transparent
            // column is 11. The block wins where the two meet, as on 8 x 4.
            const bool block = x >= w / 4 && x < w / 2 + 2 && y >= h / 4 && y < 3 * h / 4;
            p[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = block ? 255 : x == w - 5 ? 128 : 0;
        }
    }
    return p;
}

TEST_F(ShadowTest, CastsTheShiftedColouredAlpha) {
    struct Case {
        const char* name;
        ShadowParams p;
    };
    // In the last case 48 / (3 * 16) shifts by exactly one width, so mirrored repeat makes column
    // x read the alpha of column 15 - x.
    const Case cases[] = {
        {"two texels right, one up", {0, 6, 3, 0.9f, 0.2f, 0.1f, 0.8f}},
        {"left and down, opaque white", {0, -9, -6, 1, 1, 1, 1}},
        {"no opacity: flattened picture", {0, 6, 3, 1, 0, 0, 0}},
        {"a full width: mirrored", {0, 48, 0, 0, 0.5f, 1, 1}},
    };
    Picture src(16, 8);
    src.Fill(Cutout(16, 8));
    for (const Case& c : cases) {
        Picture dst(16, 8);
        ShadowParams p = c.p;
        ASSERT_EQ(0, engine.GPU_Shadow(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, ExpectShadow(src.pixels, 16, 8, p, false), 16)) << c.name;
    }
}

// An opaque picture leaves no room for the shadow and a clear one has no alpha to cast, so both
// results are exact and the tolerance is 0. The clear picture's colours vanish too, since they are
// multiplied by its alpha.
TEST_F(ShadowTest, OpaqueAndClearPicturesCastNothing) {
    Picture opaque(16, 8), clear(16, 8), dst(16, 8);
    opaque.Fill(Uniform(16, 8, 10, 20, 30, 255));
    clear.Fill(Uniform(16, 8, 200, 100, 50, 0));
    ShadowParams p{30, 6, 3, 1, 1, 1, 1};
    ASSERT_EQ(0, engine.GPU_Shadow(&opaque.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, Uniform(16, 8, 30, 20, 10, 255), 16, 0));
    ASSERT_EQ(0, engine.GPU_Shadow(&clear.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, Uniform(16, 8, 0, 0, 0, 0), 16, 0));
}

// Taps lie 1/512 of the texture apart, so a 512-wide picture shows the blur texel by texel; a
// softness too small for any off-centre weight is the hard shadow.
TEST_F(ShadowTest, SoftensWithAGaussianOfTaps) {
    Picture src(512, 4);
    src.Fill(Cutout(512, 4));
    // The last value gives a sigma of 4e-22: the off-centre exponents overflow to minus infinity,
    // their weights become 0 and only the centre tap counts.
    for (float softness : {50.0f, 20.0f, -75.0f, 1.0e-20f}) {
        Picture dst(512, 4);
        ShadowParams p{softness, 30, 0, 0.2f, 0.4f, 0.6f, 0.9f};
        ASSERT_EQ(0, engine.GPU_Shadow(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, ExpectShadow(src.pixels, 512, 4, p, false), 512)) << softness;
    }
}

// The 16 x 8 picture becomes two 16 x 4 fields in a 32 x 4 texture; the shift is 4 texels across
// and 2 rows within each field.
TEST_F(ShadowTest, ShiftsWithinTheFieldLayout) {
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Cutout(16, 8));
    ShadowParams p{0, 12, 6, 0.7f, 0.1f, 0.3f, 1};
    ASSERT_EQ(0, engine.GPU_Shadow(&src.rec, 1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, ExpectShadow(src.pixels, 32, 4, p, true), 32));
}

// A picture another effect left on the GPU is read from that effect's target, size included.
TEST_F(ShadowTest, TakesASourceLeftOnTheGpu) {
    Picture src(16, 8), mid(16, 8), dst(16, 8);
    src.Fill(Cutout(16, 8));
    MakeDestination(&mid, 0);
    GeomParams copy{};
    ASSERT_EQ(0, engine.GPU_GeomARGB(&src.rec, 0, &mid.rec, &copy));
    ShadowParams p{0, 6, 3, 0.9f, 0.2f, 0.1f, 0.8f};
    ASSERT_EQ(0, engine.GPU_Shadow(&mid.rec, 0, &dst.rec, &p));
    // The expectation starts from src, as the zeroed GeomParams are taken to copy the picture
    // unchanged.
    EXPECT_TRUE(PixelsNear(dst.pixels, ExpectShadow(src.pixels, 16, 8, p, false), 16));
}

TEST_F(ShadowTest, BadInputGivesItsStatus) {
    Picture src(8, 4), dst(8, 4);
    src.Fill(Cutout(8, 4));
    ShadowParams p{0, 3, 3, 1, 0, 0, 1};
    EXPECT_EQ(-1, engine.GPU_Shadow(nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_Shadow(&src.rec, 0, nullptr, &p));
    // This call has to come before the one with null parameters, which must repeat its result byte
    // for byte.
    ASSERT_EQ(0, engine.GPU_Shadow(&src.rec, 0, &dst.rec, &p));
    Picture again(8, 4);
    EXPECT_EQ(0, engine.GPU_Shadow(&src.rec, 0, &again.rec, nullptr));
    EXPECT_EQ(dst.pixels, again.pixels);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Non-finite parameters must still give status 0; the pixels they produce are not checked.
    ShadowParams bad{nan, inf, nan, -inf, nan, inf, nan};
    EXPECT_EQ(0, engine.GPU_Shadow(&src.rec, 0, &dst.rec, &bad));
}

}  // namespace
}  // namespace tessaro::test
