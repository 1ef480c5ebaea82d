// The invert effect end to end, and the record transfers it exercises.
#include "tests/support/EngineFixture.h"

#include <cstring>

namespace tessaro::test {
namespace {

// A read-back destination of the record entry points: bytes 0 and 2 trade places.
Pixels Inverted(const Pixels& src) {
    // Byte 3 is kept: 10, 20, 30, 40 becomes 225, 235, 245, 40.
    Pixels out = SwapRB(src);
    for (std::size_t i = 0; i < out.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) out[i + c] = static_cast<std::uint8_t>(255 - out[i + c]);
    }
    return out;
}

using InvertTest = EngineTest;

TEST_F(InvertTest, FlagsAndPassThrough) {
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 1));
    // Any non-zero flag inverts, whatever its sign or size.
    for (int flag : {1, -7, 100}) {
        ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &dst.rec, flag));
        EXPECT_TRUE(PixelsNear(dst.pixels, Inverted(src.pixels), 16, 0)) << flag;
    }
    // Flag 0 leaves the colours alone, but the read-back still swaps bytes 0 and 2.
    ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &dst.rec, 0));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 16, 0));
}

TEST_F(InvertTest, FieldLayoutProcessesEachFieldInPlace) {
    Picture src(720, 576), dst(720, 576);
    src.Fill(Random(720, 576, 2));
    ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 1, &dst.rec, 1));
    // The GPU image holds the two fields side by side, 2 * 720 wide and 576 / 2 high. Inversion
    // works on single pixels, so the expected memory is the same as for a frame.
    EXPECT_EQ(1440, dst.rec.iGpuWidth);
    EXPECT_EQ(288, dst.rec.iGpuHeight);
    EXPECT_EQ(1, dst.rec.iCpuFieldMode);
    EXPECT_EQ(1, dst.rec.isInterlaced);
    EXPECT_TRUE(PixelsNear(dst.pixels, Inverted(src.pixels), 720, 0));
}

TEST_F(InvertTest, ChainStaysOnTheGpu) {
    Picture src(16, 8), mid(16, 8), out(16, 8);
    src.Fill(Random(16, 8, 3));
    MakeDestination(&mid, 0);
    ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &mid.rec, 1));
    // Equal versions mark the GPU copy as the current one, which lets the next effect read it
    // without an upload.
    EXPECT_EQ(mid.rec.iVersion, mid.rec.iGpuVersion);
    EXPECT_EQ(Pixels(16 * 8 * 4, 0), mid.pixels) << "a published result never visits memory";
    BrightContrParams neutral{1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    ASSERT_EQ(0, engine.GPU_BrightContrRGB(&mid.rec, 0, &out.rec, &neutral));
    EXPECT_TRUE(PixelsNear(out.pixels, Inverted(src.pixels), 16, 1));
    // The last link has an ordinary destination, so here it is the memory copy that must be
    // current.
    EXPECT_EQ(out.rec.iVersion, out.rec.iCpuVersion);
}

TEST_F(InvertTest, ReadingItsOwnPreviousResult) {
    Picture src(16, 8), mid(16, 8), out(16, 8), big(32, 16);
    src.Fill(Random(16, 8, 4));
    MakeDestination(&mid, 0);
    ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &mid.rec, 1));
    ASSERT_EQ(0, engine.GPU_Invert(&mid.rec, 0, &out.rec, 1));  // renders into its other target
    // Two inversions cancel out. Bytes 0 and 2 are swapped once, not twice, because the middle
    // result never went through memory.
    EXPECT_TRUE(PixelsNear(out.pixels, SwapRB(src.pixels), 16, 0));

    // The same record as source and destination, twice (back to inverted), and then into a new
    // shape whose targets replace the ones holding the source.
    ASSERT_EQ(0, engine.GPU_Invert(&mid.rec, 0, &mid.rec, 1));
    ASSERT_EQ(0, engine.GPU_Invert(&mid.rec, 0, &mid.rec, 1));
    ASSERT_EQ(0, engine.GPU_Invert(&mid.rec, 0, &big.rec, 0));
    const Pixels want = Expected(32, 16, [&](int x, int y, std::uint8_t* o) {
        const std::uint8_t* s = src.At(x / 2, y / 2);
        o[0] = s[2];
        o[1] = s[1];
        o[2] = s[0];
        o[3] = s[3];
    });
    EXPECT_TRUE(PixelsNear(big.pixels, want, 32, 0));
}

TEST_F(InvertTest, ReadBackCopiesAtMostTheRecordsByteSize) {
    Picture src(4, 2), dst(4, 2);
    src.Fill(Random(4, 2, 5));
    const Pixels full = Inverted(src.pixels);
    // Size 10 ends in the middle of the third pixel, so the limit counts bytes, not pixels. Zero
    // and negative sizes copy nothing.
    for (int size : {10, 0, -8}) {
        // The filler shows which bytes were left alone; it has to be renewed for each size, since
        // the round before wrote into it.
        std::memset(dst.pixels.data(), 0xEE, dst.pixels.size());
        dst.rec.iCpuSize = size;
        ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
        const std::size_t copied = size > 0 ? static_cast<std::size_t>(size) : 0;
        for (std::size_t i = 0; i < dst.pixels.size(); ++i) {
            ASSERT_EQ(i < copied ? full[i] : 0xEE, dst.pixels[i]) << "size " << size << " byte " << i;
        }
    }
}

TEST_F(InvertTest, BadRecordsAreRefusedBeforeAnyGlWork) {
    Picture src(4, 2), dst(4, 2);
    src.Fill(Random(4, 2, 6));
    EXPECT_EQ(-1, engine.GPU_Invert(nullptr, 0, &dst.rec, 1));
    EXPECT_EQ(-1, engine.GPU_Invert(&src.rec, 0, nullptr, 1));
    Picture flat(4, 1);
    flat.Fill(Random(4, 1, 7));
    EXPECT_EQ(-1, engine.GPU_Invert(&flat.rec, 1, &dst.rec, 1)) << "one line has no second field";
    // A copy of the record that still points at the 32 bytes of src, so the call has to be refused
    // before that memory is read at the claimed size. At four bytes a pixel, that size would also
    // overflow 32 bits.
    GpuCpuBuffer huge = src.rec;
    huge.iWidth = 100000;
    huge.iHeight = 100000;
    EXPECT_EQ(-1, engine.GPU_Invert(&huge, 0, &dst.rec, 1));
    // Changes src itself, so this case has to stay last.
    src.rec.iWidth = -4;
    EXPECT_EQ(-1, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
}

TEST_F(InvertTest, ResultRuleR0IgnoresAMissingDestinationMemory) {
    Picture src(4, 2), dst(4, 2);
    src.Fill(Random(4, 2, 8));
    // The result has nowhere to go, yet the call must still return 0; no pixels are compared.
    dst.rec.pPixels = nullptr;
    EXPECT_EQ(0, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
}

}  // namespace
}  // namespace tessaro::test
