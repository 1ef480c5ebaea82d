/*
 * Checks that the mirror effect flips a picture sideways, upside down or both: on a frame, inside
 * each field, and as the first link of a chain on the GPU. Each expected picture is built by
 * reading the source at the mirrored position, with bytes 0 and 2 swapped once for the read-back.
 */
#include "tests/support/EngineFixture.h"

namespace tessaro::test {
namespace {

using SwapXY = EngineTest;

TEST_F(SwapXY, MirrorsAFrame) {
    Picture src(16, 8);
    src.Fill(Gradient(16, 8));
    // The last pair shows that any non-zero value, negative too, switches a direction on.
    const SwapXYParams cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-1, 7}};
    for (SwapXYParams p : cases) {
        Picture dst(16, 8);
        ASSERT_EQ(0, engine.GPU_SwapXY(&src.rec, 0, &dst.rec, &p));
        const Pixels want = Expected(16, 8, [&](int x, int y, std::uint8_t* o) {
            const std::uint8_t* s = src.At(p.iSwapX ? 15 - x : x, p.iSwapY ? 7 - y : y);
            o[0] = s[2], o[1] = s[1], o[2] = s[0], o[3] = s[3];
        });
        EXPECT_TRUE(PixelsNear(dst.pixels, want, 16, 0)) << "swap " << p.iSwapX << ", " << p.iSwapY;
    }
}

// Every output line comes from the same field, mirrored within it.
TEST_F(SwapXY, MirrorsEachFieldWithinItself) {
    Picture src(16, 8, 1);
    src.Fill(Random(16, 8, 21));
    const SwapXYParams cases[] = {{1, 0}, {0, 1}, {1, 1}};
    for (SwapXYParams p : cases) {
        Picture dst(16, 8, 1);
        ASSERT_EQ(0, engine.GPU_SwapXY(&src.rec, -1, &dst.rec, &p));
        const Pixels want = Expected(16, 8, [&](int x, int y, std::uint8_t* o) {
            const int field = y % 2, row = y / 2;
            const std::uint8_t* s = src.At(p.iSwapX ? 15 - x : x, 2 * (p.iSwapY ? 3 - row : row) + field);
            o[0] = s[2], o[1] = s[1], o[2] = s[0], o[3] = s[3];
        });
        EXPECT_TRUE(PixelsNear(dst.pixels, want, 16, 0)) << "swap " << p.iSwapX << ", " << p.iSwapY;
    }
}

// The mirrored picture stays on the GPU and the convolution reads it there: one swap of bytes 0
// and 2 at the end, nothing uploaded in between.
TEST_F(SwapXY, ChainsOnTheGpu) {
    Picture src(16, 8), mid(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 22));
    MakeDestination(&mid, 0);
    // Zeroed so that the last check can tell whether anything was written to this memory.
    mid.pixels.assign(mid.pixels.size(), 0);
    SwapXYParams swap{1, 1};
    ASSERT_EQ(0, engine.GPU_SwapXY(&src.rec, 0, &mid.rec, &swap));
    // The nine weights follow four unused zeros: the centre weight and the divisor are 1, so the
    // convolution changes nothing.
    MatEffectParams identity{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(0, engine.GPU_MatEffect(&mid.rec, 0, &dst.rec, &identity));
    const Pixels want = Expected(16, 8, [&](int x, int y, std::uint8_t* o) {
        const std::uint8_t* s = src.At(15 - x, 7 - y);
        o[0] = s[2], o[1] = s[1], o[2] = s[0], o[3] = s[3];
    });
    EXPECT_TRUE(PixelsNear(dst.pixels, want, 16, 0));
    EXPECT_EQ(Pixels(mid.pixels.size(), 0), mid.pixels);
}

}  // namespace
}  // namespace tessaro::test
