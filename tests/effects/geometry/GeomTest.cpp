#include "tests/support/EngineFixture.h"

#include <cmath>
#include <limits>

namespace tessaro::test {
namespace {

using GeomTest = EngineTest;

GeomParams Progress(double progress) {
    GeomParams p{};
    p.dblProgress = progress;
    return p;
}

TEST_F(GeomTest, CopiesWhateverTheRecordHolds) {
    Picture src(16, 8);
    src.Fill(Random(16, 8, 9));
    GeomParams odd = Progress(0.25);
    for (int& v : odd.iReserved1) v = -1;
    for (GeomParams p : {Progress(0.0), Progress(1.0), odd,
                         Progress(std::numeric_limits<double>::quiet_NaN())}) {
        Picture dst(16, 8);
        ASSERT_EQ(0, engine.GPU_GeomARGB(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 16, 0)) << p.dblProgress;
    }
    Picture dst(16, 8);
    EXPECT_EQ(0, engine.GPU_GeomARGB(&src.rec, 0, &dst.rec, nullptr));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 16, 0));
}

TEST_F(GeomTest, RawTwinKeepsTheByteOrder) {
    const Pixels in = Random(16, 8, 4);
    Pixels out(in.size());
    tagPicProps props{};
    props.iWidth = 16;
    props.iHeight = 8;
    GeomParams p = Progress(0.5);
    Pixels data = in;
    ASSERT_EQ(0, engine.Img_GeomARGB(data.data(), &props, 0, out.data(), &props, &p));
    EXPECT_TRUE(PixelsNear(out, in, 16, 0));
}

// The copy keeps the source's size: a larger destination keeps (0, 0, 0, 0) beyond it, a smaller
// one holds the part of the source that falls inside.
TEST_F(GeomTest, DrawsInTheSourceShape) {
    struct Case {
        int w, h;
    };
    Picture src(8, 4);
    src.Fill(Random(8, 4, 2));
    for (Case c : {Case{12, 6}, Case{5, 3}, Case{8, 2}}) {
        Picture dst(c.w, c.h);
        GeomParams p{};
        ASSERT_EQ(0, engine.GPU_GeomARGB(&src.rec, 0, &dst.rec, &p));
        const Pixels want = Expected(c.w, c.h, [&](int x, int y, std::uint8_t* o) {
            if (x >= 8 || y >= 4) {
                o[0] = o[1] = o[2] = o[3] = 0;
                return;
            }
            const std::uint8_t* s = src.At(x, y);
            o[0] = s[2];
            o[1] = s[1];
            o[2] = s[0];
            o[3] = s[3];
        });
        EXPECT_TRUE(PixelsNear(dst.pixels, want, c.w, 0)) << c.w << " x " << c.h;
    }
}

// Both fields side by side are copied as they stand, by the call's field argument and by the
// records' own flag alike.
TEST_F(GeomTest, CopiesTheFieldLayoutAsItStands) {
    for (int fieldArg : {1, -1}) {
        Picture src(720, 576, 1), dst(720, 576, 1);
        src.Fill(Random(720, 576, 3));
        GeomParams p{};
        ASSERT_EQ(0, engine.GPU_GeomARGB(&src.rec, fieldArg, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 720, 0)) << fieldArg;
    }
    const Pixels in = Random(16, 8, 5);
    Pixels data = in, out(in.size());
    tagPicProps props{};
    props.iWidth = 16;
    props.iHeight = 8;
    GeomParams p{};
    ASSERT_EQ(0, engine.Img_GeomARGB(data.data(), &props, 1, out.data(), &props, &p));
    EXPECT_TRUE(PixelsNear(out, in, 16, 0));
}

// An interlaced source into a progressive destination by the records' own flags: the whole
// field-split texture fills the source's frame, field 1 on the left and field 2 on the right over
// every line (the columns where the halves meet may blend).
TEST_F(GeomTest, FieldSplitSourceFillsAFrameDestination) {
    const std::uint8_t a[4] = {200, 40, 10, 255}, b[4] = {20, 90, 250, 128};
    Picture src(16, 8, 1), dst(16, 8);
    src.Fill(Expected(16, 8, [&](int, int y, std::uint8_t* o) {
        for (int c = 0; c < 4; ++c) o[c] = y % 2 == 0 ? a[c] : b[c];
    }));
    GeomParams p{};
    ASSERT_EQ(0, engine.GPU_GeomARGB(&src.rec, -1, &dst.rec, &p));
    for (int y = 0; y < 8; ++y) {
        for (int x : {0, 3, 6, 9, 12, 15}) {
            const std::uint8_t* want = x < 8 ? a : b;
            const std::uint8_t* got = dst.At(x, y);
            EXPECT_TRUE(got[0] == want[2] && got[1] == want[1] && got[2] == want[0] && got[3] == want[3])
                << x << ", " << y << ": " << int(got[0]) << " " << int(got[1]) << " " << int(got[2]) << " "
                << int(got[3]);
        }
    }
}

TEST_F(GeomTest, RefusesMissingRecords) {
    Picture src(4, 4), dst(4, 4);
    GeomParams p{};
    EXPECT_EQ(-1, engine.GPU_GeomARGB(nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_GeomARGB(&src.rec, 0, nullptr, &p));
    Picture empty(0, 4);
    EXPECT_EQ(-1, engine.GPU_GeomARGB(&empty.rec, 0, &dst.rec, &p));
    tagPicProps props{};
    Pixels buf(64);
    EXPECT_EQ(-1, engine.Img_GeomARGB(buf.data(), &props, 0, buf.data(), &props, &p));
    EXPECT_EQ(-1, engine.Img_GeomARGB(buf.data(), nullptr, 0, buf.data(), &props, &p));
}

}  // namespace
}  // namespace tessaro::test
