#include "tests/effects/light/Sampling.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace tessaro::test {
namespace {

using Vec4 = std::array<float, 4>;

enum class Wrap { Mirror, Repeat };

int WrapIndex(int i, int n, Wrap wrap) {
    if (wrap == Wrap::Repeat) return ((i % n) + n) % n;
    const int m = ((i % (2 * n)) + 2 * n) % (2 * n);
    return m < n ? m : 2 * n - 1 - m;
}

// A texture in channel order (c0..c3 = memory bytes 0..3), values held as 8-bit steps.
struct Tex {
    int w = 0, h = 0;
    std::vector<Vec4> px;
    Tex(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height) {}
    Tex(const Pixels& bytes, int width, int height) : Tex(width, height) {
        for (std::size_t i = 0; i < px.size(); ++i) {
            for (int c = 0; c < 4; ++c) px[i][c] = float(bytes[i * 4 + c]) / 255.0f;
        }
    }
    const Vec4& At(int x, int y, Wrap wrap) const { return px[WrapIndex(y, h, wrap) * w + WrapIndex(x, w, wrap)]; }
    Pixels Bytes() const {
        Pixels out(px.size() * 4);
        for (std::size_t i = 0; i < px.size(); ++i) {
            for (int c = 0; c < 4; ++c) out[i * 4 + c] = ToByte(px[i][c]);
        }
        return out;
    }
};

// Nearest (another effect's target) or bilinear (a memory source at level 0) sampling.
struct Sampler {
    const Tex* tex;
    bool linear;
    Wrap wrap;
    Vec4 operator()(float u, float v) const {
        if (!linear) {
            return tex->At(int(std::floor(u * float(tex->w))), int(std::floor(v * float(tex->h))), wrap);
        }
        const float x = u * float(tex->w) - 0.5f, y = v * float(tex->h) - 0.5f;
        const int i = int(std::floor(x)), j = int(std::floor(y));
        const float fx = x - float(i), fy = y - float(j);
        Vec4 out{};
        for (int c = 0; c < 4; ++c) {
            const float top = tex->At(i, j, wrap)[c] * (1 - fx) + tex->At(i + 1, j, wrap)[c] * fx;
            const float bottom = tex->At(i, j + 1, wrap)[c] * (1 - fx) + tex->At(i + 1, j + 1, wrap)[c] * fx;
            out[c] = top * (1 - fy) + bottom * fy;
        }
        return out;
    }
};

struct Uniforms {
    float type = 0, val = 0, par1 = 0, par2 = 0;
    int nx = 0, ny = 0;
};

// The fragment shader at texture coordinate (u, v) of a frame.
Vec4 Frag(const Sampler& s, float u, float v, const Uniforms& q) {
    const float cx = q.par1 / 100, cy = q.par2 / 100;
    Vec4 sum{};
    if (q.type == 0) {
        const float len = q.val / 2000, dx = -std::sin(q.par1 / 20), dy = std::cos(q.par1 / 20);
        for (int i = 1; i <= 128; ++i) {
            const float o = float(i) * len / 128;
            const Vec4 a = s(u + o * dx, v + o * dy), b = s(u - o * dx, v - o * dy);
            for (int c = 0; c < 4; ++c) sum[c] += a[c] + b[c];
        }
        for (float& c : sum) c /= 256;
        return sum;
    }
    if (q.type == 1) {
        const float width = q.val / 300;
        for (int i = 0; i < 256; ++i) {
            const float k = 1 + float(i) * width / 255;
            const Vec4 a = s((u - cx) * k + cx, (v - cy) * k + cy);
            for (int c = 0; c < 4; ++c) sum[c] += a[c];
        }
        for (float& c : sum) c /= 256;
        return sum;
    }
    if (q.type == 2) {
        const float sx = q.par1 / 10, sy = q.par2 / 10;
        float weights = 0;
        for (int iy = 0; iy < q.ny; ++iy) {
            for (int ix = 0; ix < q.nx; ++ix) {
                const float ox = float(ix - q.nx / 2), oy = float(iy - q.ny / 2);
                const float w = std::exp(-ox * ox / (2 * sx * sx)) * std::exp(-oy * oy / (2 * sy * sy));
                const Vec4 a = s(u + ox / float(s.tex->w), v + oy / float(s.tex->h));
                for (int c = 0; c < 4; ++c) sum[c] += w * a[c];
                weights += w;
            }
        }
        for (float& c : sum) c /= weights;
        return sum;
    }
    return s(u, v);
}

// Texture coordinate of the mirrored tile grid at quad position q (one axis), beyond -1..1 the
// outer tiles run from 0 at their outer edge to -1 at the centre tile.
float TileCoord(float q) { return q < -1 ? -(q + 3) / 2 : q > 1 ? -(q - 1) / 2 : (q + 1) / 2; }

// One draw into `target` for a frame: the quad (or the tile grid) scaled by (kx, ky) about the
// viewport centre; pixels outside it keep what the target held.
void Pass(Tex& target, float kx, float ky, bool tiles, const std::function<Vec4(float, float)>& frag) {
    const int w = target.w, h = target.h;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const float qx = (2 * (float(px) + 0.5f) / float(w) - 1) / kx;
            const float qy = (2 * (float(py) + 0.5f) / float(h) - 1) / ky;
            const float limit = tiles ? 3.0f : 1.0f;
            if (std::abs(qx) > limit || std::abs(qy) > limit) continue;
            const float u = tiles ? TileCoord(qx) : (qx + 1) / 2;
            const float v = tiles ? TileCoord(qy) : (qy + 1) / 2;
            Vec4 c = frag(u, v);
            for (float& x : c) x = float(ToByte(x)) / 255.0f;
            target.px[py * w + px] = c;
        }
    }
}

// A frame's passes; the field layout draws each field as a frame of its own.
struct Model {
    BlurParams p;

    // The result in the target, texture channel order.
    Tex Run(const Tex& src, bool linearSource) const {
        Tex a(src.w, src.h), b(src.w, src.h);
        Uniforms u{p.iBlurType, p.dblBlurVal, p.dblPar1, p.dblPar2};
        if (p.iBlurType != 2) {
            const Sampler s{&src, linearSource, Wrap::Mirror};
            const float k = p.iBlurType == 1 ? 1 + p.dblBlurVal / 200 : 1.0f;
            Pass(a, k, k, false, [&](float x, float y) { return Frag(s, x, y, u); });
            return a;
        }
        const float sx = float(1 - p.dblPar1 / 110.0), sy = float(1 - p.dblPar2 / 110.0);
        u.par1 = std::max(p.dblPar1, 0.0001f);
        u.par2 = std::max(p.dblPar2, 0.0001f);
        const int q = p.iBlurQual == 0 ? 0 : p.iBlurQual == 1 ? 1 : 2;
        constexpr int kShrink[] = {5, 9, 11}, kBlur[] = {9, 13, 15};
        const int k1 = kShrink[q], k2 = kBlur[q];
        auto run = [&](Tex& into, const Sampler& s, int taps, float kx, float ky, bool tiles) {
            u.nx = u.ny = taps;
            Pass(into, kx, ky, tiles, [&](float x, float y) { return Frag(s, x, y, u); });
        };
        run(a, {&src, linearSource, Wrap::Repeat}, k1, sx, sy, true);
        run(b, {&a, false, Wrap::Mirror}, k2, 1, 1, false);
        run(a, {&b, false, Wrap::Mirror}, k2, 1 / sx, 1 / sy, false);
        run(b, {&a, false, Wrap::Mirror}, 9, 1, 1, false);
        return b;
    }
};

BlurParams Params(float type, float val, float qual, float par1, float par2) {
    return BlurParams{type, val, qual, par1, par2};
}

// A picture with detail in every channel, edges included.
Pixels Pattern(int w, int h) {
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        o[0] = std::uint8_t(x * 255 / (w - 1));
        o[1] = std::uint8_t((x * 5 + y * 3) % 7 * 40);
        o[2] = std::uint8_t(((x / 2 + y) % 2) * 200 + 20);
        o[3] = std::uint8_t(255 - y * 100 / h);
    });
}

// Chained after the invert effect the blur reads a target (nearest sampling, no mipmaps), so every
// pass, the Gaussian's shrink included, can be followed exactly.
struct Chain {
    Chain(CTessaroEngine& engine, const Pixels& pattern, int w, int h, int fieldLayout)
        : src(w, h, fieldLayout), mid(w, h, fieldLayout), dst(w, h, fieldLayout), fields(fieldLayout) {
        src.Fill(pattern);
        MakeDestination(&mid, 0);
        EXPECT_EQ(0, engine.GPU_Invert(&src.rec, fieldLayout, &mid.rec, 1));
    }
    // What the invert effect left in its target, texture channel order.
    Tex Inverted() const {
        const int tw = fields ? 2 * src.width : src.width, th = fields ? src.height / 2 : src.height;
        Tex t(src.pixels, tw, th);
        for (Vec4& v : t.px) {
            for (int c = 0; c < 3; ++c) v[c] = 1 - v[c];
        }
        return t;
    }
    ::testing::AssertionResult Matches(const BlurParams& p) const {
        const Tex in = Inverted();
        const auto frame = [&](const Pixels& t, int w, int h, int = 0) { return Model{p}.Run(Tex(t, w, h), false).Bytes(); };
        const Pixels want = fields ? PerField(in.Bytes(), in.w, in.h, frame) : frame(in.Bytes(), in.w, in.h);
        return PixelsNear(dst.pixels, SwapRB(want), in.w);
    }
    Picture src, mid, dst;
    int fields;
};

using Blur = EngineTest;

TEST_F(Blur, EveryTypeFollowsItsPasses) {
    struct Case {
        const char* name;
        BlurParams p;
    };
    const Case cases[] = {
        {"directional", Params(0, 90, 0, 13, 0)},
        {"directional across, past the edges", Params(0, 600, 0, 31.4159f, 0)},
        {"directional, strength 0 copies", Params(0, 0, 0, 40, 0)},
        {"radial about the centre", Params(1, 60, 0, 50, 50)},
        {"radial off centre, enlarged twice", Params(1, 200, 0, 20, 70)},
        {"type 3 copies", Params(3, 90, 0, 13, 40)},
        {"type 7.5 copies", Params(7.5f, 90, 0, 13, 40)},
        {"Gaussian, low quality", Params(2, 0, 0, 44, 32)},
        {"Gaussian, medium quality, across only", Params(2, 0, 1, 32, 0)},
        {"Gaussian, high quality, strong shrink", Params(2, 0, 5, 63, 44)},
        {"Gaussian past two thirds: transparent border", Params(2, 0, 0, 90, 5)},
        {"Gaussian amounts 0 copy", Params(2, 0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain(engine, Pattern(16, 8), 16, 8, 0);
        BlurParams p = c.p;
        ASSERT_EQ(0, engine.GPU_Blur(&chain.mid.rec, 0, &chain.dst.rec, &p));
        EXPECT_TRUE(chain.Matches(c.p));
    }
}

// A memory picture is read bilinearly: a copy stays a copy, and the directional and radial
// blurs average bilinear samples.
TEST_F(Blur, MemoryPictureIsReadBilinearly) {
    for (const BlurParams& p : {Params(3, 0, 0, 0, 0), Params(0, 0, 0, 40, 0), Params(0, 90, 0, 13, 0),
                                Params(1, 200, 0, 20, 70)}) {
        SCOPED_TRACE(p.iBlurType);
        Picture src(16, 8), dst(16, 8);
        src.Fill(Pattern(16, 8));
        BlurParams q = p;
        ASSERT_EQ(0, engine.GPU_Blur(&src.rec, 0, &dst.rec, &q));
        const Tex want = Model{p}.Run(Tex(src.pixels, 16, 8), true);
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want.Bytes()), 16));
    }
}

// An 8 x 8 interlaced picture is a 16 x 4 texture; each field is drawn as a frame of its own:
// lengths, centres and the shrink's mirrored tiles in its own geometry, no read of the other half.
TEST_F(Blur, FieldsReadTheirOwnHalf) {
    for (const BlurParams& p : {Params(0, 150, 0, 20, 0), Params(1, 80, 0, 30, 60), Params(2, 0, 0, 44, 32)}) {
        SCOPED_TRACE(p.iBlurType);
        Chain chain(engine, Pattern(16, 4), 8, 8, 1);
        BlurParams q = p;
        ASSERT_EQ(0, engine.GPU_Blur(&chain.mid.rec, 1, &chain.dst.rec, &q));
        EXPECT_TRUE(chain.Matches(p));
    }
}

// The Gaussian's biased taps read the mipmaps of a memory picture: they must hold the picture just
// uploaded, not what the texture held before.
TEST_F(Blur, GaussianReadsFreshMipmaps) {
    Picture src(16, 8), dst(16, 8);
    BlurParams p = Params(2, 0, 0, 30, 30);
    for (std::uint8_t v : {std::uint8_t{200}, std::uint8_t{40}}) {
        SCOPED_TRACE(int{v});
        src.Fill(Uniform(16, 8, v, std::uint8_t(255 - v), 90, 255));
        ASSERT_EQ(0, engine.GPU_Blur(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, Uniform(16, 8, 90, std::uint8_t(255 - v), v, 255), 16));
    }
}

// The biased taps read a memory picture's coarse levels: (40 / 5 + 20 / 5) / 3 = 4 levels up,
// where stripes 8 texels wide, across in one channel and down in another, have become their
// mean. Without the bias, or with one of its terms, the stripes would survive the chain.
TEST_F(Blur, GaussianBiasReadsTheCoarseLevels) {
    constexpr int w = 64, h = 32;
    Picture src(w, h), dst(w, h);
    src.Fill(Expected(w, h, [](int x, int y, std::uint8_t* o) {
        o[0] = (x / 8) % 2 ? 255 : 0;
        o[1] = (y / 8) % 2 ? 255 : 0;
        o[2] = 90;
        o[3] = 255;
    }));
    BlurParams p = Params(2, 0, 0, 40, 20);
    ASSERT_EQ(0, engine.GPU_Blur(&src.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, Uniform(w, h, 90, 128, 128, 255), w, 2));
}

// The Gaussian sets repeat wrapping on the texture it borrows from the invert effect; a later
// reader of the same picture still sees mirrored edges.
TEST_F(Blur, BorrowedTextureKeepsItsWrapModes) {
    Chain chain(engine, Pattern(16, 8), 16, 8, 0);
    BlurParams gauss = Params(2, 0, 0, 44, 32);
    ASSERT_EQ(0, engine.GPU_Blur(&chain.mid.rec, 0, &chain.dst.rec, &gauss));
    BlurParams across = Params(0, 600, 0, 31.4159f, 0);
    ASSERT_EQ(0, engine.GPU_Blur(&chain.mid.rec, 0, &chain.dst.rec, &across));
    EXPECT_TRUE(chain.Matches(across));
}

TEST_F(Blur, BadInput) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Chain chain(engine, Pattern(16, 8), 16, 8, 0);
    Picture empty(16, 0);
    BlurParams p = Params(nan, nan, nan, nan, nan);
    EXPECT_EQ(-1, engine.GPU_Blur(nullptr, 0, &chain.dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_Blur(&chain.mid.rec, 0, &empty.rec, &p));

    // NaN fields count as 0: a directional blur of strength 0, which copies.
    ASSERT_EQ(0, engine.GPU_Blur(&chain.mid.rec, 0, &chain.dst.rec, &p));
    EXPECT_TRUE(chain.Matches(Params(0, 0, 0, 0, 0)));

    // A null record keeps the previous one.
    BlurParams radial = Params(1, 60, 0, 50, 50);
    ASSERT_EQ(0, engine.GPU_Blur(&chain.mid.rec, 0, &chain.dst.rec, &radial));
    chain.dst.pixels.assign(chain.dst.pixels.size(), 0);
    ASSERT_EQ(0, engine.GPU_Blur(&chain.mid.rec, 0, &chain.dst.rec, nullptr));
    EXPECT_TRUE(chain.Matches(radial));

    // Infinite strengths draw as the largest finite ones.
    for (float type : {0.0f, 1.0f}) {
        SCOPED_TRACE(type);
        BlurParams huge = Params(type, std::numeric_limits<float>::max(), 0, 50, 50);
        ASSERT_EQ(0, engine.GPU_Blur(&chain.mid.rec, 0, &chain.dst.rec, &huge));
        const Pixels want = chain.dst.pixels;
        BlurParams infinite = Params(type, inf, 0, 50, 50);
        ASSERT_EQ(0, engine.GPU_Blur(&chain.mid.rec, 0, &chain.dst.rec, &infinite));
        EXPECT_TRUE(PixelsNear(chain.dst.pixels, want, 16, 0));
    }

    // A shrink factor of 0 cannot be grown back: the picture vanishes (transparent black).
    BlurParams gone = Params(2, 0, 0, 110, 110);
    ASSERT_EQ(0, engine.GPU_Blur(&chain.mid.rec, 0, &chain.dst.rec, &gone));
    EXPECT_TRUE(PixelsNear(chain.dst.pixels, Pixels(chain.dst.pixels.size(), 0), 16, 0));
}

}  // namespace
}  // namespace tessaro::test
