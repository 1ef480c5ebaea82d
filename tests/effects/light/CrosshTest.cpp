#include "tests/effects/light/Sampling.h"
#include "tests/support/EngineFixture.h"

#include <limits>

namespace tessaro::test {
namespace {

using CrosshTest = EngineTest;

float Luma(const Rgba& c) { return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]; }

// The pen drawing of a w x h texture drawn into a w x h target. With `fields` the texture is the
// field layout: the hatch lines follow the window across both halves, and each field reads its
// own half, mirrored at that half's edges. `swap` gives the record read-back.
Pixels ExpectCrossh(const Pixels& src, int w, int h, const CrosshParams& p, bool swap, bool fields = false) {
    const Texture tex{src, w, h};
    const float D = p.iCrosshDens, L = p.iLineSize;
    const auto phase = [&](float v) { return D <= 1.0e-6f ? 0.0f : v - D * std::floor(v / D); };
    const int fw = fields ? w / 2 : w;
    int half = 0;  // the field of the pixel being drawn
    const auto luma = [&](float x, float y) {
        const int tx = MirroredTexel((x - static_cast<float>(half * fw)) / static_cast<float>(fw), fw);
        return Luma(tex.Texel(tx + half * fw, MirroredTexel(y / static_cast<float>(h), h)));
    };
    return Expected(w, h, [&](int px, int py, std::uint8_t* o) {
        const float x = static_cast<float>(px) + 0.5f, y = static_cast<float>(py) + 0.5f;
        half = px / fw;
        Rgba t = tex.Texel(px, py);
        const float b = Luma(t);
        const float lo = std::min({t[0], t[1], t[2]}), hi = std::max({t[0], t[1], t[2]});
        for (int c = 0; c < 3; ++c) t[c] = hi - lo > 0.1f ? t[c] / hi : 1.0f;
        Rgba ink{1, 1, 1, 1};
        const auto tint = [&](float k) { ink = {k * t[0], k * t[1], k * t[2], 1}; };
        if (b < 0.8f && phase(x + y) <= L) tint(0.8f);
        if (b < 0.6f && phase(x - y) <= L) tint(0.6f);
        if (b < 0.3f && phase(x + y - 0.5f * D) <= L) tint(0.3f);
        if (b < 0.15f && phase(x - y - 0.5f * D) <= L) ink = {0, 0, 0, 1};
        const float gx = -luma(x - 1, y - 1) - 2 * luma(x - 1, y) - luma(x - 1, y + 1) +
                         luma(x + 1, y - 1) + 2 * luma(x + 1, y) + luma(x + 1, y + 1);
        const float gy = -luma(x - 1, y - 1) - 2 * luma(x, y - 1) - luma(x + 1, y - 1) +
                         luma(x - 1, y + 1) + 2 * luma(x, y + 1) + luma(x + 1, y + 1);
        for (int c = 0; c < 3; ++c) ink[c] *= 1 - (gx * gx + gy * gy);
        if (swap) {
            StoreSwapped(ink, o);
        } else {
            for (int c = 0; c < 4; ++c) o[c] = ToByte(ink[c]);
        }
    });
}

// Slow dark-to-light ramps, grey on the left and saturated on the right, so every hatch family
// and the hue tint show while the edges stay faint.
Pixels Shades(int w, int h) {
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        const float level = 0.05f + 0.9f * static_cast<float>(x + y) / static_cast<float>(w + h);
        const bool saturated = x >= w / 2;
        o[0] = ToByte(saturated ? level * 0.2f : level);
        o[1] = ToByte(level);
        o[2] = ToByte(saturated ? level * 0.5f : level);
        o[3] = 200;
    });
}

TEST_F(CrosshTest, HatchesByBrightnessAndDarkensEdges) {
    struct Case {
        const char* name;
        Pixels picture;
        CrosshParams p;
    };
    const Case cases[] = {
        {"shades", Shades(32, 16), {10, 1}},
        {"shades, close thick lines", Shades(32, 16), {6, 1.5f}},
        {"random: strong edges", Random(32, 16, 5), {10, 1}},
        {"white stays white", Uniform(32, 16, 255, 255, 255, 255), {10, 1}},
        {"black: all four families", Uniform(32, 16, 0, 0, 0, 255), {8, 2}},
        {"spacing 0: every pixel on every line", Shades(32, 16), {0, 1}},
        {"negative spacing", Shades(32, 16), {-4, 1}},
    };
    for (const Case& c : cases) {
        Picture src(32, 16), dst(32, 16);
        src.Fill(c.picture);
        CrosshParams p = c.p;
        ASSERT_EQ(0, engine.GPU_CrosshARGB(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, ExpectCrossh(src.pixels, 32, 16, p, true), 32)) << c.name;
    }
}

TEST_F(CrosshTest, RawTwinKeepsTheByteOrder) {
    Pixels data = Shades(32, 16), out(data.size());
    const Pixels in = data;
    tagPicProps props{};
    props.iWidth = 32;
    props.iHeight = 16;
    CrosshParams p{7, 1};
    ASSERT_EQ(0, engine.Img_CrosshARGB(data.data(), &props, 0, out.data(), &props, &p));
    EXPECT_TRUE(PixelsNear(out, ExpectCrossh(in, 32, 16, p, false), 32));
}

// In the field layout the window spans both fields, so the lines run on across the halves; the
// edges of each field are found in its own half.
TEST_F(CrosshTest, DrawsTheFieldLayoutAcrossBothHalves) {
    Picture src(32, 16, 1), dst(32, 16, 1);
    src.Fill(Random(32, 16, 9));
    CrosshParams p{10, 1};
    ASSERT_EQ(0, engine.GPU_CrosshARGB(&src.rec, 1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, ExpectCrossh(src.pixels, 64, 8, p, true, true), 64));
}

// A frame drawn into the field layout: each field shows the whole picture, not one half of it
// (a spacing that divides the width starts the lines alike in both halves).
TEST_F(CrosshTest, AFrameSourceFillsEachField) {
    Picture src(32, 8), dst(32, 16, 1);
    src.Fill(Random(32, 8, 11));
    CrosshParams p{8, 1};
    ASSERT_EQ(0, engine.GPU_CrosshARGB(&src.rec, -1, &dst.rec, &p));
    const Pixels field = ExpectCrossh(src.pixels, 32, 8, p, true);
    EXPECT_TRUE(PixelsNear(dst.pixels, PerField(Pixels(64 * 8 * 4), 64, 8, [&](const Pixels&, int, int, int) {
        return field;
    }), 64));
}

TEST_F(CrosshTest, BadInputGivesItsStatus) {
    Picture src(8, 4), dst(8, 4);
    src.Fill(Random(8, 4, 1));
    CrosshParams p{10, 1};
    EXPECT_EQ(-1, engine.GPU_CrosshARGB(nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_CrosshARGB(&src.rec, 0, nullptr, &p));
    ASSERT_EQ(0, engine.GPU_CrosshARGB(&src.rec, 0, &dst.rec, &p));
    Picture again(8, 4);
    EXPECT_EQ(0, engine.GPU_CrosshARGB(&src.rec, 0, &again.rec, nullptr));
    EXPECT_EQ(dst.pixels, again.pixels);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CrosshParams bad{nan, std::numeric_limits<float>::infinity()};
    EXPECT_EQ(0, engine.GPU_CrosshARGB(&src.rec, 0, &dst.rec, &bad));
    tagPicProps none{};
    EXPECT_EQ(-1, engine.Img_CrosshARGB(src.pixels.data(), &none, 0, dst.pixels.data(), &none, &p));
}

}  // namespace
}  // namespace tessaro::test
