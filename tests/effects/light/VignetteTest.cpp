/*
 * Compares GPU_Vignette with a CPU model that tints a picture outside an ellipse. ExpectVignette
 * builds each output pixel from the source texel, the ellipse weight at the pixel's centre and the
 * tint, and the tests hand the same VignetteParams to engine and model. Frames and field pictures
 * share the model, and only the vertical coordinate differs. The null-record check relies on the
 * engine keeping its parameters from the call before, so the order of calls matters there.
 */
#include "tests/effects/light/Sampling.h"
#include "tests/support/EngineFixture.h"

#include <limits>

namespace tessaro::test {
namespace {

using VignetteTest = EngineTest;

// The expected record read-back; with `fields` each field is its own picture of half the lines.
Pixels ExpectVignette(const Picture& src, const VignetteParams& p, bool fields) {
    const Ellipse e{p.fSoftness, p.fCenterX, p.fCenterY, p.fRadius, p.fAspect};
    const Texture tex{src.pixels, src.width, src.height};
    return Expected(src.width, src.height, [&](int x, int y, std::uint8_t* o) {
        // In the field layout two neighbouring lines share one height: of 32 lines, 4 and 5 both
        // give (2 + 0.5) / 16 = 0.15625. The texel is still read from the pixel's own line.
        const float v = fields ? Centre(y / 2, src.height / 2) : Centre(y, src.height);
        const float inside = Inside(e, Centre(x, src.width), v);
        const Rgba base = tex.Texel(x, y);
        // Channels 0, 1, 2 of the texture are blue, green, red.
        const float tint[3] = {p.valColB, p.valColG, p.valColR};
        Rgba c{};
        for (int i = 0; i < 3; ++i) {
            const float tinted = tint[i] * base[i];
            // Any value but 0 takes the organic branch; the table passes 1 and 2. In the plain
            // branch, outside the ellipse, base 0.5 with tint 0.2 and blend 0.7 gives 0.5 * 0.3 +
            // 0.1 * 0.7 = 0.22.
            if (p.isOrganic == 0.0f) {
                const float mixed = base[i] * (1 - p.fBlend) + tinted * p.fBlend;
                c[i] = mixed * (1 - inside) + base[i] * inside;
            } else {
                // The base is multiplied in twice and the blend comes after the ellipse: base 0.5,
                // tint 0.5 and blend 1 give 0.125 outside. An inside weight of 1 returns the base
                // in both branches.
                const float twice = (tinted * base[i]) * (1 - inside) + base[i] * inside;
                c[i] = base[i] * (1 - p.fBlend) + twice * p.fBlend;
            }
        }
        // The plain style hands the ellipse weight on as alpha, so even blend 0 changes the
        // result.
        c[3] = p.isOrganic == 0.0f ? inside : 1.0f;
        StoreSwapped(c, o);
    });
}

VignetteParams Params(float softness, float blend, float cx, float cy, float radius, float aspect,
                      float r, float g, float b, float organic) {
    // The initialiser is positional, so it must follow the member order of VignetteParams; the
    // tenth member stays 0.
    return {softness, blend, cx, cy, radius, aspect, r, g, b, 0.0f, organic};
}

TEST_F(VignetteTest, TintsOutsideTheEllipse) {
    struct Case {
        const char* name;
        VignetteParams p;
    };
    const float wide = 16.0f / 9.0f;
    const Case cases[] = {
        {"coloured tint off centre", Params(0.15f, 0.7f, 0.05f, -0.1f, 0.3f, wide, 0.2f, 0.5f, 0.9f, 0)},
        {"black, full strength", Params(0.1f, 1.0f, 0, 0, 0.5f, wide, 0, 0, 0, 0)},
        {"no strength: alpha only", Params(0.2f, 0.0f, 0, 0, 0.35f, wide, 1, 0, 0, 0)},
        {"organic", Params(0.2f, 0.6f, -0.1f, 0.05f, 0.3f, 4.0f / 3.0f, 0.9f, 0.3f, 0.1f, 1)},
        {"hard edge", Params(0.0f, 0.8f, 0, 0, 0.33f, wide, 0.1f, 0.1f, 0.6f, 0)},
        {"hard edge, organic", Params(0.0f, 1.0f, 0, 0, 0.33f, wide, 0.5f, 0.5f, 0.5f, 2)},
        {"negative softness", Params(-0.1f, 0.9f, 0, 0, 0.25f, wide, 0, 1, 0, 0)},
        {"aspect 0: all outside", Params(0.1f, 0.5f, 0, 0, 0.4f, 0.0f, 0.3f, 0.6f, 0.9f, 0)},
    };
    Picture src(16, 8);
    src.Fill(Gradient(16, 8));
    for (const Case& c : cases) {
        // A fresh destination per case keeps an earlier result from passing for this one.
        Picture dst(16, 8);
        VignetteParams p = c.p;
        ASSERT_EQ(0, engine.GPU_Vignette(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, ExpectVignette(src, p, false), 16)) << c.name;
    }
}

// Each field gets the frame's ellipse in its own coordinates, off-centre ellipses included.
TEST_F(VignetteTest, DrawsTheSameEllipseInBothFields) {
    Picture src(64, 32, 1), dst(64, 32, 1);
    src.Fill(Random(64, 32, 11));
    for (VignetteParams p : {Params(0.1f, 0.8f, 0.12f, -0.08f, 0.3f, 16.0f / 9.0f, 0.2f, 0.4f, 0.6f, 0),
                             Params(0.2f, 0.7f, -0.2f, 0.1f, 0.35f, 1.0f, 0.9f, 0.1f, 0.1f, 1)}) {
        ASSERT_EQ(0, engine.GPU_Vignette(&src.rec, 1, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, ExpectVignette(src, p, true), 64)) << p.isOrganic;
    }
}

TEST_F(VignetteTest, BadInputGivesItsStatus) {
    Picture src(8, 4), dst(8, 4);
    src.Fill(Random(8, 4, 3));
    VignetteParams p = Params(0.1f, 0.5f, 0, 0, 0.4f, 1.0f, 0, 0, 0, 0);
    EXPECT_EQ(-1, engine.GPU_Vignette(nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_Vignette(&src.rec, 0, nullptr, &p));
    Picture flat(8, 0);
    EXPECT_EQ(-1, engine.GPU_Vignette(&src.rec, 0, &flat.rec, &p));
    ASSERT_EQ(0, engine.GPU_Vignette(&src.rec, 0, &dst.rec, &p));
    Picture again(8, 4);
    // A null record repeats the parameters of the preceding successful call, so both pictures must
    // match byte for byte.
    EXPECT_EQ(0, engine.GPU_Vignette(&src.rec, 0, &again.rec, nullptr));
    EXPECT_EQ(dst.pixels, again.pixels);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    VignetteParams bad{nan, inf, -inf, nan, inf, nan, inf, nan, -inf, nan, nan};
    // For NaN and infinite parameters only the status is checked, not the pixels.
    EXPECT_EQ(0, engine.GPU_Vignette(&src.rec, 0, &dst.rec, &bad));
}

}  // namespace
}  // namespace tessaro::test
