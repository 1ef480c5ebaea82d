#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tessaro::test {
namespace {

using Vec4 = std::array<float, 4>;

// A picture in texture order (components c0..c3 = memory bytes 0..3) sampled nearest with mirrored
// repeat, as the effect's textures are.
struct Texels {
    int w, h;
    std::vector<Vec4> px;
    Texels(const Pixels& bytes, int width, int height) : w(width), h(height), px(bytes.size() / 4) {
        for (std::size_t i = 0; i < px.size(); ++i) {
            for (int c = 0; c < 4; ++c) px[i][c] = float(bytes[i * 4 + c]) / 255.0f;
        }
    }
    static int Mirror(int i, int n) { return i < 0 ? -1 - i : i >= n ? 2 * n - 1 - i : i; }
    const Vec4& At(int x, int y) const { return px[Mirror(y, h) * w + Mirror(x, w)]; }
    Pixels Bytes() const {
        Pixels out(px.size() * 4);
        for (std::size_t i = 0; i < px.size(); ++i) {
            for (int c = 0; c < 4; ++c) out[i * 4 + c] = ToByte(px[i][c]);
        }
        return out;
    }
};

struct Hsv {
    float h, s, v;
};

Hsv ToHsv(float c0, float c1, float c2) {
    const float mx = std::max({c0, c1, c2});
    const float mn = std::min({c0, c1, c2});
    const float d = mx - mn;
    if (!(mx > mn)) return {0, 0, mx};
    float h = c0 == mx ? (c1 - c2) / d : c1 == mx ? 2 + (c2 - c0) / d : 4 + (c0 - c1) / d;
    h /= 6;
    return {h - std::floor(h), d / mx, mx};
}

float Gauss(float s, float x) { return std::exp(-x * x / (2 * s * s)); }

// The key and the edge pass computed from the record as the effect documents them.
struct ChromaModel {
    explicit ChromaModel(const ChromaKeyParams& record) : p(record) {}
    float Byte(std::int32_t v, int shift) const { return float((static_cast<std::uint32_t>(v) >> shift) & 0xFF) / 255.0f; }

    float Key(const Vec4& c) const {
        const Hsv k = ToHsv(Byte(p.valKeyColor, 16), Byte(p.valKeyColor, 8), Byte(p.valKeyColor, 0));
        const Hsv q = ToHsv(c[0], c[1], c[2]);
        const float wh = 10 * (1 - Byte(p.valKeyWeights, 16));
        const float ws = 10 * (1 - Byte(p.valKeyWeights, 8));
        const float wv = 10 * (1 - Byte(p.valKeyWeights, 0));
        const float d = std::sqrt(std::pow(wh * (k.h - q.h), 2.0f) + std::pow(ws * (k.s - q.s), 2.0f) +
                                  std::pow(wv * (k.v - q.v), 2.0f));
        const float a = std::clamp(10 * d * (1 - 0.33f * float(p.iMinS) / 100.0f) - 5, 0.0f, 1.0f);
        return std::clamp(a + float(p.iMinA) / 100.0f, 0.0f, 1.0f);
    }

    // Pass 0 over a whole texture; the blur steps one texel across and as far down, h / w texels
    // (sampled nearest, so the picture's sizes must keep the taps off texel borders).
    Texels KeyPass(const Texels& src) const {
        Texels out = src;
        const float sk = float(p.iSigma) / 10.0f * 5;
        for (int y = 0; y < src.h; ++y) {
            for (int x = 0; x < src.w; ++x) {
                float a = 0;
                if (sk <= 0) {
                    a = Key(src.At(x, y));
                } else {
                    float sum = 0, weights = 0;
                    for (int i = -2; i <= 2; ++i) {
                        for (int j = -2; j <= 2; ++j) {
                            const float w = Gauss(sk, float(i)) * Gauss(sk, float(j));
                            const float down = (float(y) + 0.5f) + float(j) * float(src.h) / float(src.w);
                            sum += w * Key(src.At(x + i, int(std::floor(down))));
                            weights += w;
                        }
                    }
                    a = sum / weights;
                }
                out.px[y * src.w + x][3] = p.iInvert ? 1 - a : a;
            }
        }
        return out;
    }

    // Pass 1 on a picture 512 texels wide and a few high, where the fixed step of 1/512 is one
    // texel across and stays within the row vertically.
    Texels EdgePass(const Texels& keyed) const {
        Texels out = keyed;
        const float range = float(p.iRange / 100.0 * 5 + double{0.0001f});
        const float levelY = float(p.iLevelY) / 1024.0f, chroma = float(p.iChroma) / 100.0f + 1;
        const float levelA = float(p.iLevelA) / 100.0f + 1;
        for (int y = 0; y < keyed.h; ++y) {
            for (int x = 0; x < keyed.w; ++x) {
                Vec4 col = keyed.At(x, y);
                Vec4 blur = col;
                if (range > 0) {
                    Vec4 sum{};
                    float weights = 0;
                    for (int i = -2; i <= 2; ++i) {
                        for (int j = -2; j <= 2; ++j) {
                            const float w = Gauss(range, float(i)) * Gauss(range, float(j));
                            for (int c = 0; c < 4; ++c) sum[c] += w * keyed.At(x + i, y)[c];
                            weights += w;
                        }
                    }
                    for (int c = 0; c < 4; ++c) blur[c] = sum[c] / weights;
                }
                if (col[3] > 0.01f && col[3] < 0.99f) {
                    const float r = blur[2], g = blur[1], b = blur[0];
                    const float yy = 0.299f * r + 0.587f * g + 0.114f * b + levelY;
                    const float u = (-0.147f * r - 0.289f * g + 0.436f * b) * chroma;
                    const float v = (0.615f * r - 0.515f * g - 0.100f * b) * chroma;
                    col[2] = yy + 1.140f * v;
                    col[1] = yy - 0.395f * u - 0.581f * v;
                    col[0] = yy + 2.032f * u;
                }
                const float t = 0.9f * col[3] + 0.1f * blur[3];
                if (t > 0.001f && t < 0.975f) {
                    float a = (0.5f * col[3] + 0.5f * blur[3]) * levelA;
                    col[3] = a < 0.5f ? 0.0f : std::min(a, 1.0f);
                }
                out.px[y * keyed.w + x] = col;
            }
        }
        return out;
    }

    ChromaKeyParams p;
};

constexpr std::int32_t kGreen = 0x00FF00;  // COLORREF: red in bits 0-7
constexpr std::int32_t kBlue = 0xFF0000;

// A green screen (bytes in B, G, R order) with a person-coloured block, a soft edge around it and
// some darker and lighter screen patches.
Pixels GreenScreen(int w, int h) {
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        const int cx = std::abs(2 * x - w + 1), cy = std::abs(2 * y - h + 1);
        const int g = 200 + (x * 7 + y * 13) % 56;
        std::uint8_t screen[3] = {std::uint8_t((x * 11) % 40), std::uint8_t(g), std::uint8_t((y * 17) % 50)};
        std::uint8_t skin[3] = {std::uint8_t(90 + x % 30), std::uint8_t(140 + y % 20), std::uint8_t(220 - x % 40)};
        const int inside = (cx < w / 2 && cy < h / 2) ? 2 : (cx < w / 2 + 3 && cy < h / 2 + 3) ? 1 : 0;
        for (int c = 0; c < 3; ++c) {
            o[c] = inside == 2 ? skin[c] : inside == 1 ? std::uint8_t((screen[c] + skin[c]) / 2) : screen[c];
        }
        o[3] = 255;
    });
}

ChromaKeyParams Params(std::int32_t key, std::int32_t weights, int minS, int minA) {
    ChromaKeyParams p{};
    p.valKeyColor = key;
    p.valKeyWeights = weights;
    p.iMinS = minS;
    p.iMinA = minA;
    return p;
}

using ChromaKey = EngineTest;

TEST_F(ChromaKey, KeyAlphaFollowsTheWeightedHsvDistance) {
    struct Case {
        const char* name;
        ChromaKeyParams p;
    };
    ChromaKeyParams inverted = Params(kGreen, 0x202020, 10, 0);
    inverted.iInvert = 1;
    const Case cases[] = {
        {"plain", Params(kGreen, 0, 0, 0)},
        {"weighted, reduced, floored", Params(kGreen, 0x80C040, 50, 20)},
        {"inverted", inverted},
        {"all weights off gives the floor", Params(kGreen, 0xFFFFFF, 0, 37)},
        {"floor above one clamps", Params(kGreen, 0x404040, 0, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture src(16, 8), dst(16, 8);
        src.Fill(GreenScreen(16, 8));
        ChromaKeyParams p = c.p;
        ASSERT_EQ(0, engine.GPU_ChromaKey(&src.rec, 0, &dst.rec, &p));
        const Texels want = ChromaModel(c.p).KeyPass(Texels(src.pixels, 16, 8));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want.Bytes()), 16));
    }
}

TEST_F(ChromaKey, ExactKeyColourGetsTheFloorAndColoursStay) {
    Picture src(4, 2), dst(4, 2);
    src.Fill(Uniform(4, 2, 0, 255, 0, 77));  // B, G, R = key green
    ChromaKeyParams p = Params(kGreen, 0, 0, 25);
    ASSERT_EQ(0, engine.GPU_ChromaKey(&src.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, Uniform(4, 2, 0, 255, 0, 64), 4));
    p.iInvert = 1;
    ASSERT_EQ(0, engine.GPU_ChromaKey(&src.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, Uniform(4, 2, 0, 255, 0, 191), 4));
}

// With full weights and no reduction alpha = 100 D - 5, D the HSV distance.
TEST_F(ChromaKey, BlueKeySitsOnTheHueSeam) {
    Picture src(3, 1), dst(3, 1);
    // Pure blue; blue with a touch of green (hue 0.003 from the key: keyed); blue with a touch of
    // red (hue 0.997: across the seam, so not keyed although it is as close).
    src.Fill({255, 0, 0, 255, 255, 4, 0, 255, 255, 0, 4, 255});
    ChromaKeyParams p = Params(kBlue, 0, 0, 0);
    ASSERT_EQ(0, engine.GPU_ChromaKey(&src.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, {0, 0, 255, 0, 0, 4, 255, 0, 4, 0, 255, 255}, 3, 0));
}

TEST_F(ChromaKey, SoftKeyBlursTheKeyOverFiveByFive) {
    for (int sigma : {2, 7}) {
        SCOPED_TRACE(sigma);
        Picture src(8, 8), dst(8, 8);
        src.Fill(GreenScreen(8, 8));
        ChromaKeyParams p = Params(kGreen, 0x101010, 20, 5);
        p.iSigma = sigma;
        ASSERT_EQ(0, engine.GPU_ChromaKey(&src.rec, 0, &dst.rec, &p));
        const Texels want = ChromaModel(p).KeyPass(Texels(src.pixels, 8, 8));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want.Bytes()), 8));
    }
}

TEST_F(ChromaKey, EdgePassCleansSemiTransparentPixels) {
    struct Case {
        int range, chroma, levelY, levelA;
    };
    for (const Case& c : {Case{0, -100, 0, 0}, Case{40, -50, 30, 20}, Case{100, 30, -40, -10}}) {
        SCOPED_TRACE(c.range);
        constexpr int w = 512, h = 2;
        // A screen-to-skin ramp across the width gives every alpha from 0 to 1.
        const Pixels ramp = Expected(w, h, [&](int x, int y, std::uint8_t* o) {
            const float f = std::clamp(float(x % 128) / 64.0f - 0.5f, 0.0f, 1.0f);
            o[0] = std::uint8_t(10 + f * 100 + float(y));
            o[1] = std::uint8_t(240 - f * 90);
            o[2] = std::uint8_t(20 + f * 200);
            o[3] = 255;
        });
        Picture src(w, h), dst(w, h);
        src.Fill(ramp);
        ChromaKeyParams p = Params(kGreen, 0x303030, 30, 0);
        p.iRange = c.range;
        p.iChroma = c.chroma;
        p.iLevelY = c.levelY;
        p.iLevelA = c.levelA;
        p.isSpillSuppress = 1;
        ASSERT_EQ(0, engine.GPU_ChromaKey(&src.rec, 0, &dst.rec, &p));
        const ChromaModel model(p);
        const Texels want = model.EdgePass(model.KeyPass(Texels(src.pixels, w, h)));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want.Bytes()), w));
    }
}

// On a picture that is not square the soft key steps a texel across and the same distance, in
// texture units, down: two texels on a tall picture, two thirds of one on a wide one.
TEST_F(ChromaKey, SoftKeyOnPicturesThatAreNotSquare) {
    for (auto [w, h] : {std::pair{8, 16}, std::pair{12, 8}}) {
        SCOPED_TRACE(w);
        Picture src(w, h), dst(w, h);
        src.Fill(GreenScreen(w, h));
        ChromaKeyParams p = Params(kGreen, 0x204060, 10, 0);
        p.iSigma = 3;
        ASSERT_EQ(0, engine.GPU_ChromaKey(&src.rec, 0, &dst.rec, &p));
        const Texels want = ChromaModel(p).KeyPass(Texels(src.pixels, w, h));
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want.Bytes()), w));
    }
}

// Each field is keyed as a frame of its own: a 4 x 16 interlaced picture is an 8 x 8 texture whose
// halves are 4 x 8 fields, where the soft key steps one texel across and two down.
TEST_F(ChromaKey, FieldsAreKeyedFromTheirOwnHalf) {
    Picture src(4, 16, 1), dst(4, 16, 1);
    src.Fill(GreenScreen(8, 8));
    ChromaKeyParams p = Params(kGreen, 0x204060, 10, 0);
    p.iSigma = 3;
    ASSERT_EQ(0, engine.GPU_ChromaKey(&src.rec, 1, &dst.rec, &p));
    Pixels want(src.pixels.size());
    for (int half = 0; half < 2; ++half) {
        Pixels field;
        for (int y = 0; y < 8; ++y) {
            const auto row = src.pixels.begin() + (y * 8 + half * 4) * 4;
            field.insert(field.end(), row, row + 16);
        }
        const Pixels keyed = ChromaModel(p).KeyPass(Texels(field, 4, 8)).Bytes();
        for (int y = 0; y < 8; ++y) std::copy_n(keyed.begin() + y * 16, 16, want.begin() + (y * 8 + half * 4) * 4);
    }
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want), 8));
}

// The edge pass alternates between the two targets; whichever was drawn last is what the next
// effect reads.
TEST_F(ChromaKey, ChainedResultIsAlwaysTheLastPassDrawn) {
    constexpr int w = 512, h = 2;
    ChromaKeyParams p = Params(kGreen, 0x303030, 30, 0);
    p.iRange = 60;
    p.iChroma = -40;
    p.isSpillSuppress = 1;
    Picture mid(w, h), dst(w, h);
    MakeDestination(&mid, 0);
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Picture src(w, h);
        Pixels screen = GreenScreen(w, h);
        const Pixels noise = Random(w, h, seed);
        for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = std::uint8_t(screen[i] ^ (noise[i] & 0x3F));
        src.Fill(screen);
        ASSERT_EQ(0, engine.GPU_ChromaKey(&src.rec, 0, &mid.rec, &p));
        ASSERT_EQ(0, engine.GPU_Invert(&mid.rec, 0, &dst.rec, 1));
        const ChromaModel model(p);
        Texels want = model.EdgePass(model.KeyPass(Texels(src.pixels, w, h)));
        for (Vec4& t : want.px) {
            for (int c = 0; c < 3; ++c) t[c] = 1 - std::clamp(t[c], 0.0f, 1.0f);
        }
        EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(want.Bytes()), w));
    }
}

TEST_F(ChromaKey, BadInput) {
    Picture src(4, 2), dst(4, 2), empty(0, 2);
    src.Fill(Uniform(4, 2, 0, 255, 0, 255));
    ChromaKeyParams p = Params(kGreen, 0, 0, 40);
    EXPECT_EQ(-1, engine.GPU_ChromaKey(nullptr, 0, &dst.rec, &p));
    EXPECT_EQ(-1, engine.GPU_ChromaKey(&src.rec, 0, nullptr, &p));
    EXPECT_EQ(-1, engine.GPU_ChromaKey(&src.rec, 0, &empty.rec, &p));
    ASSERT_EQ(0, engine.GPU_ChromaKey(&src.rec, 0, &dst.rec, &p));
    // A null record keeps the previous one.
    dst.pixels.assign(dst.pixels.size(), 0);
    ASSERT_EQ(0, engine.GPU_ChromaKey(&src.rec, 0, &dst.rec, nullptr));
    EXPECT_TRUE(PixelsNear(dst.pixels, Uniform(4, 2, 0, 255, 0, 102), 4));
}

}  // namespace
}  // namespace tessaro::test
