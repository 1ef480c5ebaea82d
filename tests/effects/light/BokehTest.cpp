#include "tests/effects/light/Sampling.h"
#include "tests/support/EngineFixture.h"

#include <limits>

namespace tessaro::test {
namespace {

using BokehTest = EngineTest;

// The bokeh of a w x h texture at each texel centre, the area drawn being dimX x dimY. Bytes stay
// in texture order; `swap` gives the record read-back.
Pixels ExpectBokeh(const Pixels& src, int w, int h, float dimX, float dimY, const BokehParams& p,
                   bool swap) {
    const Texture tex{src, w, h};
    const float r = p.iBokehSize / 100.0f * 3.0f;
    const float a = std::clamp(p.iBokehAmount / 100.0f * 80.0f, 0.0f, 1.0e30f);
    const float stepX = dimY / dimX * r * 0.002f, stepY = r * 0.002f;
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        Rgba acc{}, weights{};
        float rho = 1.0f, theta = 0.0f;
        for (int i = 0; i < 50; ++i) {
            rho += 1.0f / rho;
            const float ox = (rho - 1.0f) * std::cos(theta), oy = (rho - 1.0f) * std::sin(theta);
            const Rgba t = tex.Nearest(Centre(x, w) + stepX * ox, Centre(y, h) + stepY * oy);
            for (int c = 0; c < 3; ++c) {
                const float v = t[c] * t[c] * 1.4f;
                const float wt = 5.0f + std::pow(v, 9.0f) * a;
                acc[c] += v * wt;
                weights[c] += wt;
            }
            theta += 2.39996323f;
        }
        Rgba out{acc[0] / weights[0], acc[1] / weights[1], acc[2] / weights[2], 1.0f};
        if (swap) {
            StoreSwapped(out, o);
        } else {
            for (int c = 0; c < 4; ++c) o[c] = ToByte(out[c]);
        }
    });
}

// Black with a few white points, so that every sample either finds a point or not.
Pixels Points(int w, int h, std::initializer_list<std::pair<int, int>> at) {
    Pixels p = Uniform(w, h, 0, 0, 0, 255);
    for (auto [x, y] : at) std::fill_n(p.begin() + (static_cast<std::size_t>(y) * w + x) * 4, 3, 255);
    return p;
}

TEST_F(BokehTest, ZeroSizeSquaresTheColour) {
    const Pixels in = Random(16, 8, 14);
    Pixels data = in, out(in.size());
    tagPicProps props{};
    props.iWidth = 16;
    props.iHeight = 8;
    BokehParams p{0.0f, 100.0f};
    ASSERT_EQ(0, engine.Img_BokehARGB(data.data(), &props, 0, out.data(), &props, &p));
    const Pixels want = Expected(16, 8, [&](int x, int y, std::uint8_t* o) {
        const std::uint8_t* s = in.data() + (y * 16 + x) * 4;
        for (int c = 0; c < 3; ++c) o[c] = ToByte(1.4f * (s[c] / 255.0f) * (s[c] / 255.0f));
        o[3] = 255;
    });
    EXPECT_TRUE(PixelsNear(out, want, 16));
}

// A white point blooms into the spiral's disc; the boost decides how bright the disc gets, and
// boosts past the ends of their range keep the weights defined.
TEST_F(BokehTest, BloomsABrightPointIntoTheSpiralsDisc) {
    Picture src(32, 24);
    src.Fill(Points(32, 24, {{16, 12}, {3, 20}}));
    for (BokehParams p : {BokehParams{300, 10}, BokehParams{300, 100}, BokehParams{150, 1},
                          BokehParams{300, -100}, BokehParams{300, 1.0e38f},
                          BokehParams{300, std::numeric_limits<float>::infinity()}}) {
        Picture dst(32, 24);
        ASSERT_EQ(0, engine.GPU_BokehARGB(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, ExpectBokeh(src.pixels, 32, 24, 32, 24, p, true), 32))
            << p.iBokehSize << " " << p.iBokehAmount;
    }
}

// Each field's pass reads its own half of the field-split source as a frame of its own (w x h/2).
TEST_F(BokehTest, SpreadsEachFieldInItsOwnHalf) {
    Picture src(32, 32, 1), dst(32, 32, 1);
    // Lines 12 and 21: field 1 row 6 and field 2 row 10; the second point lies by the seam.
    src.Fill(Points(32, 32, {{10, 12}, {1, 21}}));
    BokehParams p{300, 20};
    ASSERT_EQ(0, engine.GPU_BokehARGB(&src.rec, 1, &dst.rec, &p));
    const Pixels want = PerField(src.pixels, 64, 16, [&](const Pixels& f, int w, int h, int) {
        return ExpectBokeh(f, w, h, static_cast<float>(w), static_cast<float>(h), p, true);
    });
    EXPECT_TRUE(PixelsNear(dst.pixels, want, 64));
}

TEST_F(BokehTest, BadInputGivesItsStatus) {
    Picture src(8, 4), dst(8, 4);
    src.Fill(Random(8, 4, 1));
    BokehParams p{100, 50};
    EXPECT_EQ(-1, engine.GPU_BokehARGB(nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_BokehARGB(&src.rec, 0, nullptr, &p));
    // A read-back into a record without memory is the read-back's -1.
    Picture nowhere(8, 4);
    nowhere.rec.pPixels = nullptr;
    EXPECT_EQ(-1, engine.GPU_BokehARGB(&src.rec, 0, &nowhere.rec, &p));
    ASSERT_EQ(0, engine.GPU_BokehARGB(&src.rec, 0, &dst.rec, &p));
    Picture again(8, 4);
    EXPECT_EQ(0, engine.GPU_BokehARGB(&src.rec, 0, &again.rec, nullptr));
    EXPECT_EQ(dst.pixels, again.pixels);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BokehParams bad{nan, nan};
    EXPECT_EQ(0, engine.GPU_BokehARGB(&src.rec, 0, &dst.rec, &bad));
    tagPicProps none{};
    EXPECT_EQ(-1, engine.Img_BokehARGB(src.pixels.data(), &none, 0, dst.pixels.data(), &none, &p));
}

}  // namespace
}  // namespace tessaro::test
