/*
 * Renders the blear effect through the engine and compares the read-back with a CPU model of it.
 * The model averages a 200-tap spiral around each pixel and mixes that average with the untouched
 * texel according to an ellipse mask. Frames go through the model whole, while interlaced pictures
 * are split into fields first. The last test checks statuses and the reuse of earlier parameters,
 * so its calls depend on their order.
 */
#include "tests/effects/light/Sampling.h"
#include "tests/support/EngineFixture.h"

#include <limits>

namespace tessaro::test {
namespace {

using BlearTest = EngineTest;

// The expected read-back over the picture's GPU shape (w x h): with `fields` the picture is the
// field layout, each half drawn as a frame of its own.
Pixels ExpectBlear(const Pixels& src, int w, int h, const BlearParams& p, bool fields) {
    if (fields) {
        // Passing false ends the recursion after one level. Ellipse and blur radius are then
        // measured against one field's own size.
        return PerField(src, w, h, [&](const Pixels& f, int fw, int fh, int) { return ExpectBlear(f, fw, fh, p, false); });
    }
    const Ellipse e{p.fSoftness, p.fCenterX, p.fCenterY, p.fRadius, p.fAspect};
    const Texture tex{src, w, h};
    // The radius is in texture coordinates, so it covers more texels along the longer side: a
    // blend of 1.5 gives 0.12, or 1.92 texels across 16 and 0.96 down 8.
    const float radius = 0.08f * p.fBlend;
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        const float u = Centre(x, w), v = Centre(y, h);
        const float inside = Inside(e, u, v);
        const Rgba base = tex.Texel(x, y);
        // The sum starts at 0.5 rather than 0. Divided by 200 this adds 0.0025, about 0.64 of an
        // 8-bit step, which remains even when the blend is 0.
        Rgba blurred{0.5f, 0.5f, 0.5f, 0.0f};
        for (int i = 0; i < 200; ++i) {
            const float fi = static_cast<float>(i);
            const float a = fi * 2.399963229728653f;
            // The square root spreads the taps evenly over the disc's area; without it they would
            // crowd the centre.
            const float s = std::sqrt(fi / 200.0f) * radius;
            const Rgba t = tex.Nearest(u + s * std::cos(a), v + s * std::sin(a));
            for (int c = 0; c < 3; ++c) blurred[c] += t[c];
        }
        Rgba out{0, 0, 0, 1};
        for (int c = 0; c < 3; ++c) {
            blurred[c] /= 200.0f;
            // Any non-zero value reverses the mix, which the case with -7 relies on.
            out[c] = p.iReverse == 0 ? base[c] * (1 - inside) + blurred[c] * inside
                                     : base[c] * inside + blurred[c] * (1 - inside);
        }
        StoreSwapped(out, o);
    });
}

TEST_F(BlearTest, BlursInsideOrOutsideTheEllipse) {
    struct Case {
        const char* name;
        BlearParams p;
    };
    const float wide = 16.0f / 9.0f;
    const Case cases[] = {
        {"inside", {0.1f, 1.5f, 0, 0, 0.3f, wide, 0}},
        {"outside", {0.1f, 1.5f, 0, 0, 0.3f, wide, 1}},
        {"no blur: the lift alone", {0.1f, 0.0f, 0, 0, 0.3f, wide, 0}},
        {"hard edge off centre, outside", {0.0f, 0.8f, 0.1f, -0.1f, 0.25f, 1.0f, -7}},
        {"aspect 0: all outside", {0.1f, 0.6f, 0, 0, 0.4f, 0.0f, 0}},
    };
    Picture src(16, 8);
    src.Fill(Waves(16, 8));
    for (const Case& c : cases) {
        Picture dst(16, 8);
        BlearParams p = c.p;
        ASSERT_EQ(0, engine.GPU_Blear(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, ExpectBlear(src.pixels, 16, 8, p, false), 16)) << c.name;
    }
}

// The field layout is the same memory seen as 2w x h/2; the blur samples the field-split picture.
TEST_F(BlearTest, DrawsTheEllipseInEachField) {
    Picture src(32, 16, 1), dst(32, 16, 1);
    src.Fill(Waves(32, 16));
    BlearParams p{0.1f, 0.4f, 0.1f, 0.05f, 0.3f, 16.0f / 9.0f, 1};
    ASSERT_EQ(0, engine.GPU_Blear(&src.rec, 1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, ExpectBlear(src.pixels, 64, 8, p, true), 64));
}

TEST_F(BlearTest, BadInputGivesItsStatus) {
    Picture src(8, 4), dst(8, 4);
    src.Fill(Waves(8, 4));
    BlearParams p{0.1f, 0.5f, 0, 0, 0.3f, 1.0f, 0};
    EXPECT_EQ(-1, engine.GPU_Blear(nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_Blear(&src.rec, 0, nullptr, &p));
    // This successful call sets the parameters that the null call below must reproduce.
    ASSERT_EQ(0, engine.GPU_Blear(&src.rec, 0, &dst.rec, &p));
    Picture again(8, 4);
    EXPECT_EQ(0, engine.GPU_Blear(&src.rec, 0, &again.rec, nullptr));
    EXPECT_EQ(dst.pixels, again.pixels);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    BlearParams bad{nan, inf, nan, -inf, inf, nan, 1};
    EXPECT_EQ(0, engine.GPU_Blear(&src.rec, 0, &dst.rec, &bad));
}

}  // namespace
}  // namespace tessaro::test
