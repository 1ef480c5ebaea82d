#include "tests/effects/colour/ColourTestUtil.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>

namespace tessaro::test {
namespace {

using LumaKey = EngineTest;

Pixels Keyed(const Pixels& src, const LumaKeyParams& p) {
    return MapPixels(src, 1, 1, [&](float, const std::uint8_t* in, std::uint8_t* o) {
        float y = 0.29f * Unit(in[2]) + 0.6f * Unit(in[1]) + 0.11f * Unit(in[0]);
        if (p.isInvert == 1.0f) y = 1.0f - y;
        const float e0 = std::max(p.fLuma - p.softness / 2, 0.0f);
        const float e1 = std::min(p.fLuma + p.softness / 2, 1.0f);
        float k;
        if (e1 > e0) {
            const float t = std::clamp((y - e0) / (e1 - e0), 0.0f, 1.0f);
            k = t * t * (3 - 2 * t);
        } else {
            k = y < p.fLuma ? 0.0f : 1.0f;
        }
        const bool brighten = p.isInvert == 2.0f;
        const float gain = brighten ? 2 - k : k;
        for (int c = 0; c < 3; ++c) o[c] = ToByte(Unit(in[c]) * gain);
        o[3] = ToByte(brighten ? 1.0f : k * k);
    });
}

TEST_F(LumaKey, ModesAndEdges) {
    // 0.5037 lies between two 8-bit lumas, so the hard threshold has no ties.
    const LumaKeyParams cases[] = {
        {0.5f, 0.2f, 0.0f},     // dark out, bright kept, a smooth ramp between
        {0.5f, 0.2f, 1.0f},     // inverted: the bright parts keyed out
        {0.5f, 0.2f, 2.0f},     // brightened, never transparent
        {0.3f, 0.8f, 7.0f},     // unknown mode keys normally; the lower edge clamps at 0
        {0.5037f, 0.0f, 0.0f},  // softness 0: a hard threshold
        {0.5037f, 0.0f, 2.0f},
        {0.5037f, -0.3f, 1.0f},  // reversed edges: the same hard threshold
    };
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 59));
    for (const LumaKeyParams& p : cases) {
        LumaKeyParams copy = p;
        ASSERT_EQ(0, engine.GPU_LumaKey(&src.rec, 0, &dst.rec, &copy));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Keyed(src.pixels, p)), 16))
            << "luma " << p.fLuma << " softness " << p.softness << " mode " << p.isInvert;
    }
}

TEST_F(LumaKey, FieldLayout) {
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Random(16, 8, 61));
    LumaKeyParams p{0.4f, 0.3f, 0.0f};
    ASSERT_EQ(0, engine.GPU_LumaKey(&src.rec, 1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Keyed(src.pixels, p)), 32));
}

}  // namespace
}  // namespace tessaro::test
