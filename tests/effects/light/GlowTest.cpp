#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>

namespace tessaro::test {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// What an 8-bit target stores.
float Store(float v) { return std::round(Clamp01(v) * 255.0f) / 255.0f; }

struct Image {
    int w, h;
    std::vector<float> c;  // 4 floats per texel, texture order
    float* At(int x, int y) { return c.data() + (static_cast<std::size_t>(y) * w + x) * 4; }
};

int MirrorIndex(int i, int n) {
    const int period = 2 * n;
    i = ((i % period) + period) % period;
    return i < n ? i : period - 1 - i;
}

// One incremental-Gaussian pass along (dx, dy) as the shader computes it, stored in 8 bits.
Image Blur(Image in, float sigma, int dx, int dy) {
    Image out = in;
    if (!(sigma > 0.001f)) return out;
    float wt[6];
    float r = std::exp(-0.5f / (sigma * sigma));
    const float r2 = r * r;
    float w = 1.0f;
    for (float& x : wt) {
        x = w;
        w *= r;
        r *= r2;
    }
    for (int y = 0; y < in.h; ++y) {
        for (int x = 0; x < in.w; ++x) {
            float total = wt[0];
            for (int k = 0; k < 4; ++k) {
                float sum = wt[0] * in.At(x, y)[k];
                for (int i = 1; i <= 5; ++i) {
                    sum += wt[i] * (in.At(MirrorIndex(x - i * dx, in.w), MirrorIndex(y - i * dy, in.h))[k] +
                                    in.At(MirrorIndex(x + i * dx, in.w), MirrorIndex(y + i * dy, in.h))[k]);
                }
                if (k == 0) {
                    for (int i = 1; i <= 5; ++i) total += 2.0f * wt[i];
                }
                out.At(x, y)[k] = Store(sum / total);
            }
        }
    }
    return out;
}

// The four passes on a picture in memory order; fragment colours are clamped before blending and
// every draw's result is stored in 8 bits, as on a fixed-point target.
Pixels Glow(const Pixels& src, int w, int h, const GlowParams& p) {
    Image s{w, h, std::vector<float>(src.size())};
    for (std::size_t i = 0; i < src.size(); ++i) s.c[i] = src[i] / 255.0f;
    const float sigma = static_cast<float>(p.radius / 51.0 * 9.0);
    Image g = Blur(Blur(s, sigma, 1, 0), sigma, 0, 1);
    const float s1 = Store(static_cast<float>(1.0 - (p.intensity - 127.0) / 300.0));
    const auto gw = static_cast<float>((p.intensity / 220.0) * (p.intensity / 220.0) - 0.25);
    const float ga = Store(gw);
    const float b = Store(static_cast<float>(p.blend / 100.0));
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        for (int k = 0; k < 3; ++k) {
            const float sv = s.At(x, y)[k];
            float a = Store(sv * s1);
            a = Store(Store(g.At(x, y)[k] * gw) * ga + a);
            o[k] = ToByte(sv * (1.0f - b) + a * b);
        }
        o[3] = 255;
    });
}

using GlowEffect = EngineTest;

TEST_F(GlowEffect, MatchesItsPasses) {
    Picture src(16, 8);
    src.Fill(Random(16, 8, 11));
    const GlowParams cases[] = {
        {5.0f, 127.0f, 100.0f},   // source plus a faint glow
        {12.0f, 200.0f, 60.0f},
        {30.0f, 255.0f, 100.0f},  // the glow dominates
        {8.0f, 0.0f, 100.0f},     // negative glow weight: only the source, weighted
        {8.0f, 180.0f, 0.0f},     // blend 0: the source, opaque
        {0.0f, 200.0f, 100.0f},   // no radius: no blur
        {NAN, 200.0f, 100.0f},
    };
    for (GlowParams p : cases) {
        Picture dst(16, 8);
        ASSERT_EQ(0, engine.GPU_GlowARGB(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Glow(src.pixels, 16, 8, p)), 16))
            << "radius " << p.radius << " intensity " << p.intensity << " blend " << p.blend;
    }
}

// The source then lives in one of the instance's own targets, which the passes overwrite.
TEST_F(GlowEffect, ItsOwnPreviousResultAsSource) {
    Picture src(16, 8), first(16, 8), mid(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 12));
    GlowParams p{6.0f, 200.0f, 80.0f};
    ASSERT_EQ(0, engine.GPU_GlowARGB(&src.rec, 0, &first.rec, &p));
    MakeDestination(&mid, 0);
    ASSERT_EQ(0, engine.GPU_GlowARGB(&src.rec, 0, &mid.rec, &p));
    ASSERT_EQ(0, engine.GPU_GlowARGB(&mid.rec, 0, &dst.rec, &p));
    // The first result in texture order, as the second call samples it.
    const Pixels onGpu = SwapRB(first.pixels);
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Glow(onGpu, 16, 8, p)), 16));
}

TEST_F(GlowEffect, FieldsAreBlurredAsOneSideBySidePicture) {
    Picture src(16, 8, 1), dst(16, 8, 1);
    src.Fill(Random(16, 8, 13));
    GlowParams p{10.0f, 230.0f, 100.0f};
    ASSERT_EQ(0, engine.GPU_GlowARGB(&src.rec, 1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(Glow(src.pixels, 32, 4, p)), 32));
}

TEST_F(GlowEffect, RawMemoryKeepsTheByteOrder) {
    const Pixels src = Random(16, 8, 14);
    Pixels dst(src.size());
    tagPicProps props{0, 16, 8, {}};
    GlowParams p{5.0f, 210.0f, 100.0f};
    ASSERT_EQ(0, engine.Img_GlowARGB(const_cast<std::uint8_t*>(src.data()), &props, 0, dst.data(), &props, &p));
    EXPECT_TRUE(PixelsNear(dst, Glow(src, 16, 8, p), 16));
}

}  // namespace
}  // namespace tessaro::test
