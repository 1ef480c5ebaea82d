/*
 * Checks the mosaic and half-tone effects by drawing them with the engine and comparing the
 * read-back with a picture computed on the CPU. Layout turns the memory of a Picture into the
 * image the GPU samples, and MosaicOf and HalfToneOf walk that image through Map and fetch texels
 * through Texel. Parameter sets for which the formulas have no result are compared with Unchanged
 * instead. The expected picture has the byte order of a read-back, with bytes 0 and 2 of the
 * source swapped.
 */
#include "tests/support/EngineFixture.h"

#include <cmath>

namespace tessaro::test {
namespace {

// The memory seen as the GPU sees it: twice as wide and half as high in the field layout, where
// each field pass draws (u, v) over 0..1 of its own half.
struct Layout {
    // Held by reference, so the Picture must outlive the Layout; the tests build it as a temporary
    // inside one expression.
    const Picture& src;
    bool fields;
    int TexW() const { return fields ? 2 * src.width : src.width; }
    int TexH() const { return fields ? src.height / 2 : src.height; }
    // Runs f(field, u, v, out) for every pixel of the GPU image.
    Pixels Map(const std::function<void(int, float, float, std::uint8_t*)>& f) const {
        return Expected(TexW(), TexH(), [&](int x, int y, std::uint8_t* o) {
            // With width 16, x = 20 lies in field 2 at vx = 4, so u is 4.5 / 16 = 0.28125, the
            // same as for x = 4 in field 1.
            const int field = fields ? (x < src.width ? 1 : 2) : 0;
            const int vx = field == 2 ? x - src.width : x;
            f(field, (static_cast<float>(vx) + 0.5f) / static_cast<float>(src.width),
              (static_cast<float>(y) + 0.5f) / static_cast<float>(TexH()), o);
        });
    }
    // The nearest texel at (u, v) under mirrored repeat.
    const std::uint8_t* Texel(float u, float v) const {
        auto mirror = [](float s, int n) {
            int i = static_cast<int>(std::floor(s * static_cast<float>(n)));
            // The second modulo lifts the negative remainders C++ gives: with n = 16, index -1
            // becomes 31 and folds to texel 0, while index 16 folds to 15.
            i = ((i % (2 * n)) + 2 * n) % (2 * n);
            return i < n ? i : 2 * n - 1 - i;
        };
        return src.pixels.data() + (static_cast<std::size_t>(mirror(v, TexH())) * TexW() + mirror(u, TexW())) * 4;
    }
    // The picture passed through: each field from its own half.
    Pixels Unchanged() const {
        return Map([&](int field, float u, float v, std::uint8_t* o) {
            const std::uint8_t* t = Texel(field == 0 ? u : field == 1 ? u / 2 : u / 2 + 0.5f, v);
            o[0] = t[2], o[1] = t[1], o[2] = t[0], o[3] = t[3];
        });
    }
};

Pixels MosaicOf(const Layout& l, float minVal) {
    return l.Map([&](int field, float u, float v, std::uint8_t* o) {
        const float a = field == 0 ? 1.0f : 2.7f;
        // Both fields are squeezed into 0..0.5, the first field's half of the wide image, so field
        // 2 shows field 1's texels too.
        if (field != 0) u /= 2.0f;
        // The cell count: fMinVal 0 gives 5 cells and 1 gives 8. At -3 it is -4, and floor then
        // snaps to the far end of a cell: u = 0.97 goes to 1.0, which the mirror folds back to the
        // last texel.
        const float n = 3.0f * minVal + 5.0f;
        const std::uint8_t* t = l.Texel(std::floor(u * n * a) / (n * a), std::floor(v * n) / n);
        o[0] = t[2], o[1] = t[1], o[2] = t[0], o[3] = t[3];
    });
}

using Mosaic = EngineTest;

// The sizes of these tests put no pixel centre on a cell edge, and every cell corner that falls on
// a texel edge is exact in binary.
TEST_F(Mosaic, CellsShowTheirLowerLeftTexel) {
    Picture src(16, 8);
    src.Fill(Random(16, 8, 31));
    // The second and third cases differ in their second value alone and expect the same picture,
    // since MosaicOf never reads it.
    const MosaicParams cases[] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 500.0f}, {-3.0f, 0.0f}};
    for (MosaicParams p : cases) {
        Picture dst(16, 8);
        ASSERT_EQ(0, engine.GPU_Mosaic(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, MosaicOf({src, false}, p.fMinVal), 16, 0)) << "fMinVal " << p.fMinVal;
    }
}

TEST_F(Mosaic, FieldsAreBothBuiltFromTheFirstField) {
    Picture src(16, 16, 1), dst(16, 16, 1);
    src.Fill(Random(16, 16, 32));
    MosaicParams p{1.0f, 1.0f};
    ASSERT_EQ(0, engine.GPU_Mosaic(&src.rec, -1, &dst.rec, &p));
    // The expected picture is 32 x 8, the same 1024 bytes as the 16 x 16 memory, so the two
    // compare without reordering.
    EXPECT_TRUE(PixelsNear(dst.pixels, MosaicOf({src, true}, p.fMinVal), 32, 0));
}

TEST_F(Mosaic, NoCellsPassThePictureThrough) {
    for (const bool fields : {false, true}) {
        Picture src(16, 8, fields), dst(16, 8, fields);
        src.Fill(Random(16, 8, 33));
        // At -5/3 the cell count 3v + 5 reaches zero and MosaicOf would divide by it, hence the
        // comparison with Unchanged.
        for (float v : {-5.0f / 3.0f, NAN, INFINITY}) {
            MosaicParams p{v, 1.0f};
            ASSERT_EQ(0, engine.GPU_Mosaic(&src.rec, -1, &dst.rec, &p));
            EXPECT_TRUE(PixelsNear(dst.pixels, Layout{src, fields}.Unchanged(), 16, 0)) << "fMinVal " << v;
        }
    }
}

struct Screen {
    float angle, dotSize, threshold;
};

Pixels HalfToneOf(const Layout& l, Screen frame, Screen field1) {
    return l.Map([&](int field, float u, float v, std::uint8_t* o) {
        // Field 1 has its own screen; field 2 shares the one used for a frame.
        const Screen& s = field == 1 ? field1 : frame;
        float cx = 0.5f, scale = 1.5f;
        // u now spans 0..0.5, so the centre of rotation moves to 0.25 with it. As in the mosaic,
        // both fields read the first field's half.
        if (field != 0) u /= 2.0f, cx = 0.25f, scale = 2.7f;
        const float pi = 3.14159265358979f;
        const float x = u - cx, y = v - 0.5f;
        const float a = s.angle * pi / 180.0f;
        const float sa = std::sin(a), ca = std::cos(a);
        const float d = pi / (s.dotSize + 1.0f) * 680.0f;
        // Two crossed cosine waves, together between 0 and 1; dot size 6 gives d = pi / 7 * 680,
        // about 305.
        const float pattern = 0.5f + 0.25f * std::cos((scale * x * sa + y * ca + cx) * d) +
                              0.25f * std::cos((scale * x * ca - y * sa + 0.5f) * d);
        const std::uint8_t* t = l.Texel(u, v);
        const float lum = 0.2125f * t[0] / 255.0f + 0.7154f * t[1] / 255.0f + 0.0721f * t[2] / 255.0f;
        // At threshold 0.5 the result runs from 2 * lum - 1 where the pattern is 0 to 2 * lum
        // where it is 1. At threshold 0 the pattern drops out and plain grey remains.
        o[0] = o[1] = o[2] = ToByte((pattern * s.threshold + lum - s.threshold) / (1.0f - s.threshold));
        o[3] = t[3];
    });
}

using HalfTone = EngineTest;

TEST_F(HalfTone, DotScreenOnAFrame) {
    Picture src(16, 8);
    src.Fill(Gradient(16, 8));
    const Screen cases[] = {{30.0f, 6.0f, 0.5f}, {0.0f, 9.0f, 0.0f}, {45.0f, 3.0f, 0.3f}, {-20.0f, 12.0f, 0.8f}};
    for (Screen s : cases) {
        Picture dst(16, 8);
        HalfToneParams p{s.angle, s.dotSize, s.threshold, 0.0f, 0.0f, 0.0f};
        ASSERT_EQ(0, engine.GPU_HalfTone(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, HalfToneOf({src, false}, s, s), 16))
            << "angle " << s.angle << " dot " << s.dotSize << " threshold " << s.threshold;
    }
}

TEST_F(HalfTone, FirstFieldHasAScreenOfItsOwn) {
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Random(16, 8, 34));
    // The first three values are the screen of a frame or second field, the last three that of the
    // first field.
    HalfToneParams p{30.0f, 6.0f, 0.5f, 60.0f, 4.0f, 0.4f};
    ASSERT_EQ(0, engine.GPU_HalfTone(&src.rec, 1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, HalfToneOf({src, true}, {30.0f, 6.0f, 0.5f}, {60.0f, 4.0f, 0.4f}), 32));
}

TEST_F(HalfTone, UndefinedScreensPassThePictureThrough) {
    for (const bool fields : {false, true}) {
        Picture src(16, 8, fields), dst(16, 8, fields);
        src.Fill(Random(16, 8, 35));
        // Threshold 1 and dot size -1 each make a divisor zero. An infinite dot size would still
        // give the model a finite result, yet the picture must pass through there too.
        const Screen cases[] = {{30.0f, 6.0f, 1.0f}, {30.0f, -1.0f, 0.5f}, {NAN, 6.0f, 0.5f}, {30.0f, INFINITY, 0.5f}};
        for (Screen s : cases) {
            HalfToneParams p{s.angle, s.dotSize, s.threshold, s.angle, s.dotSize, s.threshold};
            ASSERT_EQ(0, engine.GPU_HalfTone(&src.rec, -1, &dst.rec, &p));
            EXPECT_TRUE(PixelsNear(dst.pixels, Layout{src, fields}.Unchanged(), 16, 0))
                << "angle " << s.angle << " dot " << s.dotSize << " threshold " << s.threshold;
        }
    }
}

}  // namespace
}  // namespace tessaro::test
