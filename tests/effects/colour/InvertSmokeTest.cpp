/*
 * Runs a small gradient through the invert effect and expects exactly 255 minus each colour byte,
 * with bytes 0 and 2 exchanged in the result and alpha untouched.
 */
#include "tests/support/EngineFixture.h"

namespace tessaro::test {
namespace {

using InvertSmoke = EngineTest;

TEST_F(InvertSmoke, InvertsAFrame) {
    Picture src(4, 2), dst(4, 2);
    src.Fill(Gradient(4, 2));
    ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
    Pixels want = Expected(4, 2, [&](int x, int y, std::uint8_t* o) {
        const std::uint8_t* s = src.At(x, y);
        o[0] = 255 - s[2];
        o[1] = 255 - s[1];
        o[2] = 255 - s[0];
        o[3] = s[3];
    });
    EXPECT_TRUE(PixelsNear(dst.pixels, want, 4, 0));
}

}  // namespace
}  // namespace tessaro::test
