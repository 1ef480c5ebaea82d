#include "tests/support/EngineFixture.h"

#include <cmath>

namespace tessaro::test {
namespace {

float Fract(float x) { return x - std::floor(x); }

// The dithered picture of a w x h GPU image in memory order, as read back by the record call
// (swap) or the raw-memory call (no swap).
Pixels Dithered(const Pixels& src, int w, int h, float amount, double time, bool swap) {
    const float a = std::trunc(amount);
    const float tau = 0.05f * static_cast<float>(time);
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        const std::uint8_t* s = src.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        const float q = 171.0f * (static_cast<float>(x) + 0.5f + tau) + 231.0f * (static_cast<float>(y) + 0.5f + tau);
        const float d[3] = {Fract(q / 103.0f) - 0.5f, Fract(q / 71.0f) - 0.5f, Fract(q / 97.0f) - 0.5f};
        for (int c = 0; c < 3; ++c) o[swap ? 2 - c : c] = ToByte(s[c] / 255.0f + d[c] * a / 255.0f);
        o[3] = 255;
    });
}

using Deband = EngineTest;

// Times chosen so that no dither phase lies within float rounding of a whole number.
TEST_F(Deband, DitherIsAFunctionOfPositionAndTime) {
    Picture src(16, 8);
    src.Fill(Gradient(16, 8));
    struct Case {
        float amount;
        double time;
    } const cases[] = {{20.0f, 1.3}, {20.0f, 2.7}, {2.9f, 1.3}, {-7.5f, 0.9}, {0.7f, 1.3}, {NAN, 1.3}};
    for (Case c : cases) {
        Picture dst(16, 8);
        DebandParams p{c.amount, c.time};
        ASSERT_EQ(0, engine.GPU_DebandARGB(&src.rec, 0, &dst.rec, &p));
        const float amount = std::isfinite(c.amount) ? c.amount : 0.0f;
        EXPECT_TRUE(PixelsNear(dst.pixels, Dithered(src.pixels, 16, 8, amount, c.time, true), 16))
            << "amount " << c.amount << " time " << c.time;
    }
}

// Both fields are one 2W x H/2 picture; the pattern runs across the seam.
TEST_F(Deband, FieldLayoutIsDitheredAsOnePicture) {
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Random(16, 8, 51));
    DebandParams p{30.0f, 1.3};
    ASSERT_EQ(0, engine.GPU_DebandARGB(&src.rec, 1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, Dithered(src.pixels, 32, 4, 30.0f, 1.3, true), 32));
}

TEST_F(Deband, RawMemoryKeepsTheByteOrder) {
    const Pixels src = Random(16, 8, 52);
    Pixels dst(src.size());
    tagPicProps props{0, 16, 8, {}};
    DebandParams p{12.0f, 1.3};
    ASSERT_EQ(0, engine.Img_DebandARGB(const_cast<std::uint8_t*>(src.data()), &props, 0, dst.data(), &props, &p));
    EXPECT_TRUE(PixelsNear(dst, Dithered(src, 16, 8, 12.0f, 1.3, false), 16));
}

}  // namespace
}  // namespace tessaro::test
