#include "tests/effects/colour/ColourTestUtil.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>

namespace tessaro::test {
namespace {

using ConvAndScale = EngineTest;

constexpr std::uint32_t kUyvy = 0x59565955, kYuy2 = 0x32595559, kYvyu = 0x55595659;

// A texture as the GL filters it: linear between texel centres, mirrored repeat at the edges.
struct Texture {
    const std::uint8_t* data;
    int width, height, channels;

    float Texel(int x, int y, int c) const {
        const auto mirror = [](int i, int n) { return i < 0 ? -1 - i : i >= n ? 2 * n - 1 - i : i; };
        return Unit(data[(static_cast<std::size_t>(mirror(y, height)) * width + mirror(x, width)) * channels + c]);
    }
    float Linear(float u, float v, int c) const {
        const float x = u * static_cast<float>(width) - 0.5f, y = v * static_cast<float>(height) - 0.5f;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        const float top = Texel(x0, y0, c) * (1 - fx) + Texel(x0 + 1, y0, c) * fx;
        const float bottom = Texel(x0, y0 + 1, c) * (1 - fx) + Texel(x0 + 1, y0 + 1, c) * fx;
        return top * (1 - fy) + bottom * fy;
    }
};

ConvertAndScaleParams Plain() {
    ConvertAndScaleParams p{};
    p.isToClearAlpha = 0;
    return p;
}

// The planes as the shader reads them: w x h luma bytes, then h lines of w/2 U and w/2 V bytes.
TEST_F(ConvAndScale, PackedYuvPlanesToRgb) {
    struct Case {
        std::uint32_t fourcc;
        int width, height;
        bool flipped;
    };
    const Case cases[] = {
        {kUyvy, 16, 8, false},
        {kYvyu, 6, 4, false},  // rows of 6 bytes: no shear, nothing read past the planes
        {kYuy2, 16, 8, true},
        {kYuy2, 10, 6, true},
    };
    for (const Case& k : cases) {
        const int w = k.width, h = k.height;
        Picture src(w, h), dst(w, h);
        src.Fill(Random(w, h / 2, static_cast<unsigned>(w * h)));  // 2wh bytes
        ConvertAndScaleParams p = Plain();
        p.iFourCC = k.fourcc;
        p.iconvFlags = 7;
        p.iYuy2 = 7;
        ASSERT_EQ(0, engine.GPU_ConvertAndScale(&src.rec, 0, &dst.rec, &p));
        EXPECT_EQ(1, p.iconvFlags);
        EXPECT_EQ(k.flipped ? 1 : 0, p.iYuy2);

        const Texture planes{src.pixels.data(), w, 2 * h, 1};
        const Pixels want = Expected(w, h, [&](int x, int y, std::uint8_t* o) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            if (k.flipped) v = 1.0f - v;
            const float luma = planes.Linear(u, v / 2, 0) - 16.0f / 255.0f;
            const float cb = planes.Linear(u / 2, v / 2 + 0.5f, 0) - 0.5f;
            const float cr = planes.Linear(u / 2 + 0.5f, v / 2 + 0.5f, 0) - 0.5f;
            o[0] = ToByte(1.164f * luma + 2.018f * cb);
            o[1] = ToByte(1.164f * luma - 0.813f * cr - 0.391f * cb);
            o[2] = ToByte(1.164f * luma + 1.596f * cr);
            o[3] = 255;
        });
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want), w)) << "fourcc " << std::hex << k.fourcc << " width " << w;
    }
}

TEST_F(ConvAndScale, FourBytePixelsCopiedAndAlphaCleared) {
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 21));
    ConvertAndScaleParams p = Plain();
    p.iFourCC = 0x34424752;  // any other code: 4-byte pixels
    p.iconvFlags = 1;
    p.iYuy2 = 1;
    ASSERT_EQ(0, engine.GPU_ConvertAndScale(&src.rec, 0, &dst.rec, &p));
    EXPECT_EQ(0, p.iconvFlags);
    EXPECT_EQ(0, p.iYuy2);
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 16, 0));

    p.isToClearAlpha = 1;
    ASSERT_EQ(0, engine.GPU_ConvertAndScale(&src.rec, 0, &dst.rec, &p));
    Pixels opaque = src.pixels;
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(opaque), 16, 0));
}

// Crop (4..12, 2..6) of a 16 x 8 source placed at (2..10, 1..5) of a 16 x 8 target: one texel per
// pixel, the rest of the target keeps the clear colour.
TEST_F(ConvAndScale, CropAndPlace) {
    struct Case {
        const char* name;
        int cropY0, cropY1, evenRows;
        int dstX0, dstX1, dstWidth;
        bool placed;  // false: nothing drawn (reversed rectangle); dstWidth 0: whole source, whole target
    };
    const Case cases[] = {
        {"crop", 2, 6, 0, 2, 10, 16, true},
        {"even rows", 3, 7, 1, 2, 10, 16, true},
        {"reversed rectangle", 2, 6, 0, 10, 2, 16, false},
        {"placement off", 2, 6, 0, 2, 10, 0, true},
    };
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 17));
    for (const Case& k : cases) {
        ConvertAndScaleParams p = Plain();
        p.iSrcWidth = 16;
        p.iSrcHeight = 8;
        p.iCropX0 = 4;
        p.iCropX1 = 12;
        p.iCropY0 = k.cropY0;
        p.iCropY1 = k.cropY1;
        p.isEvenRows = k.evenRows;
        p.iDstWidth = k.dstWidth;
        p.iDstHeight = 8;
        p.iDstX0 = k.dstX0;
        p.iDstX1 = k.dstX1;
        p.iDstY0 = 1;
        p.iDstY1 = 5;
        ASSERT_EQ(0, engine.GPU_ConvertAndScale(&src.rec, 0, &dst.rec, &p));
        const Pixels want = Expected(16, 8, [&](int x, int y, std::uint8_t* o) {
            const bool inside = x >= 2 && x < 10 && y >= 1 && y < 5;
            const std::uint8_t* s = k.dstWidth == 0 ? src.At(x, y) : src.At(x + 2, y + 1);
            const bool drawn = k.dstWidth == 0 || (k.placed && inside);
            for (int c = 0; c < 4; ++c) o[c] = drawn ? s[c] : 0;
        });
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want), 16, 0)) << k.name;
    }
}

Pixels BoxHalf(const Pixels& src, int w, int h) {
    return Expected(w / 2, h / 2, [&](int x, int y, std::uint8_t* o) {
        for (int c = 0; c < 4; ++c) {
            int sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += src[(static_cast<std::size_t>(2 * y + k / 2) * w + 2 * x + k % 2) * 4 + c];
            }
            o[c] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    });
}

// A picture left on the GPU by another effect is scaled like a memory picture, and the producer's
// texture gets its nearest sampling back.
TEST_F(ConvAndScale, HalfSizeFromMemoryAndFromTheGpu) {
    Picture src(16, 8), small(8, 4);
    src.Fill(Random(16, 8, 23));
    ConvertAndScaleParams p = Plain();
    ASSERT_EQ(0, engine.GPU_ConvertAndScale(&src.rec, 0, &small.rec, &p));
    EXPECT_TRUE(PixelsNear(small.pixels, SwapRB(BoxHalf(src.pixels, 16, 8)), 8, 2));

    Picture inverted(16, 8), chained(8, 4), enlarged(32, 16);
    MakeDestination(&inverted, 0);
    ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &inverted.rec, 1));
    ASSERT_EQ(0, engine.GPU_ConvertAndScale(&inverted.rec, 0, &chained.rec, &p));
    Pixels negative = src.pixels;
    for (std::size_t i = 0; i < negative.size(); ++i) {
        if (i % 4 != 3) negative[i] = static_cast<std::uint8_t>(255 - negative[i]);
    }
    EXPECT_TRUE(PixelsNear(chained.pixels, SwapRB(BoxHalf(negative, 16, 8)), 8, 2));

    ColorCorrectionParams neutral{0.0f, 0.0f, 0.0f, 0, 0.0f};
    ASSERT_EQ(0, engine.GPU_ColorCorrectionRGB(&inverted.rec, 0, &enlarged.rec, &neutral));
    const Pixels nearest = Expected(32, 16, [&](int x, int y, std::uint8_t* o) {
        std::copy_n(&negative[(static_cast<std::size_t>(y / 2) * 16 + x / 2) * 4], 4, o);
    });
    EXPECT_TRUE(PixelsNear(enlarged.pixels, SwapRB(nearest), 32, 0));
}

// Shrinking to a quarter of the height only: the anisotropic path, against the average of each
// column's four lines on a smooth picture. The anisotropic kernel is the driver's (llvmpipe's is
// wider than a box), so the bound is half a step of the ramp: the right lines, not their weights.
TEST_F(ConvAndScale, UnequalShrink) {
    Picture src(16, 16), dst(16, 4);
    src.Fill(Expected(16, 16, [](int x, int y, std::uint8_t* o) {
        o[0] = static_cast<std::uint8_t>(16 * x);
        o[1] = static_cast<std::uint8_t>(16 * y);
        o[2] = static_cast<std::uint8_t>(8 * (x + y));
        o[3] = 255;
    }));
    ConvertAndScaleParams p = Plain();
    ASSERT_EQ(0, engine.GPU_ConvertAndScale(&src.rec, 0, &dst.rec, &p));
    const Pixels want = Expected(16, 4, [&](int x, int y, std::uint8_t* o) {
        for (int c = 0; c < 4; ++c) {
            int sum = 0;
            for (int k = 0; k < 4; ++k) sum += src.At(x, 4 * y + k)[c];
            o[c] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    });
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want), 16, 8));
}

// fieldLayout 1 on an 8 x 8 picture: a 16 x 4 texture with field 1 left and field 2 right. Both
// output fields come from the chosen field, a third of a texel row further along v (field 1) or
// back (field 2). fieldLayout 0 keeps the picture an 8 x 8 frame: the third of a row still
// applies, to the frame's own rows.
TEST_F(ConvAndScale, DeinterlaceFromEitherField) {
    Picture src(8, 8, 1);
    src.Fill(Random(8, 8, 29));
    for (int layout : {1, 0}) {
        const int tw = layout ? 16 : 8, th = layout ? 4 : 8;
        const Texture tex{src.pixels.data(), tw, th, 4};
        for (int field : {1, 2}) {
            Picture dst(8, 8, 1);
            ConvertAndScaleParams p = Plain();
            p.iDeinterlaceOnField = field;
            ASSERT_EQ(0, engine.GPU_ConvertAndScale(&src.rec, layout, &dst.rec, &p));
            const float d = 0.33344444f / static_cast<float>(th);
            const Pixels want = Expected(tw, th, [&](int x, int y, std::uint8_t* o) {
                const float u = layout ? (static_cast<float>(x % 8) + 0.5f) / 16.0f + (field == 2 ? 0.5f : 0.0f)
                                       : (static_cast<float>(x) + 0.5f) / 8.0f;
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(th) + (field == 1 ? d : -d);
                for (int c = 0; c < 4; ++c) o[c] = ToByte(tex.Linear(u, v, c));
            });
            EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want), tw)) << "layout " << layout << " field " << field;
        }
    }
}

// Placement in the field layout: the crop is taken in frame lines and each field's rectangle at
// half the rows, so a 16 x 8 interlaced picture cropped to (4..12, 2..6) and placed at (2..10,
// 2..6) shows field rows 1 and 2, columns 4..11, at columns 2..9 of each field's half.
TEST_F(ConvAndScale, CropAndPlaceInTheFieldLayout) {
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Random(16, 8, 41));
    ConvertAndScaleParams p = Plain();
    p.iSrcWidth = 16;
    p.iSrcHeight = 8;
    p.iCropX0 = 4;
    p.iCropX1 = 12;
    p.iCropY0 = 2;
    p.iCropY1 = 6;
    p.iDstWidth = 16;
    p.iDstHeight = 8;
    p.iDstX0 = 2;
    p.iDstX1 = 10;
    p.iDstY0 = 2;
    p.iDstY1 = 6;
    ASSERT_EQ(0, engine.GPU_ConvertAndScale(&src.rec, 1, &dst.rec, &p));
    // Memory rows are texture rows of the 32 x 4 field layout.
    const Pixels want = Expected(32, 4, [&](int x, int y, std::uint8_t* o) {
        const int fx = x % 16;
        const bool inside = fx >= 2 && fx < 10 && y >= 1 && y < 3;
        const std::uint8_t* s = src.pixels.data() + (static_cast<std::size_t>(y) * 32 + x + 2) * 4;
        for (int c = 0; c < 4; ++c) o[c] = inside ? s[c] : 0;
    });
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want), 32, 0));
}

TEST_F(ConvAndScale, BadInput) {
    Picture src(8, 4), dst(8, 4), empty(0, 4);
    src.Fill(Random(8, 4, 31));
    ConvertAndScaleParams p = Plain();
    EXPECT_EQ(-1, engine.GPU_ConvertAndScale(&src.rec, 0, &dst.rec, nullptr));
    EXPECT_EQ(-1, engine.GPU_ConvertAndScale(nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_ConvertAndScale(&src.rec, 0, nullptr, &p));
    EXPECT_EQ(-1, engine.GPU_ConvertAndScale(&empty.rec, 0, &dst.rec, &p));
    // A crop against a zero source size falls back to the whole source.
    p.iDstWidth = p.iDstHeight = 8;
    p.iDstX1 = 8;
    p.iDstY1 = 4;
    p.iCropX1 = 3;
    EXPECT_EQ(0, engine.GPU_ConvertAndScale(&src.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 8, 0));
}

}  // namespace
}  // namespace tessaro::test
