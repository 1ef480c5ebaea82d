#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>

namespace tessaro::test {
namespace {

int MirrorIndex(int i, int n) {
    i = ((i % (2 * n)) + 2 * n) % (2 * n);
    return i < n ? i : 2 * n - 1 - i;
}

// The bilateral filter of a w x h GPU image in memory order, read back with bytes 0 and 2 swapped.
Pixels Denoised(const Pixels& src, int w, int h, float amount) {
    const float stepW = 0.6f / 14.0f;
    const float k = 0.5f * stepW * stepW / (0.3f * 0.3f);
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
        const float u = fx / static_cast<float>(w), v = fy / static_cast<float>(h);
        const float sn = std::sin(fx * 12.9898f + fy * 78.233f + 0.5f * 151.7182f) * 43758.5453f;
        const float jitter = sn - std::floor(sn);
        auto texel = [&](float su, float sv) {
            const int tx = MirrorIndex(static_cast<int>(std::floor(su * static_cast<float>(w))), w);
            const int ty = MirrorIndex(static_cast<int>(std::floor(sv * static_cast<float>(h))), h);
            return src.data() + (static_cast<std::size_t>(ty) * w + tx) * 4;
        };
        const std::uint8_t* mp = texel(u, v);
        float m[3], sum[3] = {}, total = 0.0f;
        for (int c = 0; c < 3; ++c) m[c] = mp[c] / 255.0f;
        for (int i = -7; i <= 7; ++i) {
            for (int j = -7; j <= 7; ++j) {
                const std::uint8_t* sp = texel(u + (static_cast<float>(i) + jitter - 0.5f) * stepW,
                                               v + (static_cast<float>(j) + jitter - 0.5f) * stepW);
                float s[3], d2 = 0.0f;
                for (int c = 0; c < 3; ++c) s[c] = sp[c] / 255.0f, d2 += (s[c] - m[c]) * (s[c] - m[c]);
                const float wt = std::exp(-static_cast<float>(i * i + j * j) * k) * std::exp(-d2 / (2.0f * 0.1f * 0.1f));
                for (int c = 0; c < 3; ++c) sum[c] += wt * s[c];
                total += wt;
            }
        }
        for (int c = 0; c < 3; ++c) {
            const float r = total > 0.0f ? sum[c] / total : m[c];
            o[2 - c] = ToByte(m[c] + (r - m[c]) * amount / 100.0f);
        }
        o[3] = 255;
    });
}

using Denoise = EngineTest;

// The jitter hashes window positions through sin at arguments up to about a thousand, where the
// driver's sin and the CPU's part in their last bits; on a gentle gradient that moves a result by
// at most two steps.
TEST_F(Denoise, SmoothsAGentleGradient) {
    for (const bool fields : {false, true}) {
        Picture src(16, 8, fields), dst(16, 8, fields);
        src.Fill(Expected(16, 8, [](int x, int y, std::uint8_t* o) {
            o[0] = static_cast<std::uint8_t>(100 + 3 * x + (x * y) % 5);
            o[1] = static_cast<std::uint8_t>(80 + 4 * y);
            o[2] = static_cast<std::uint8_t>(120 + 2 * x - y);
            o[3] = 7;
        }));
        for (const float amount : {100.0f, 40.0f}) {
            DenoiseParams p{amount, 0.0};
            ASSERT_EQ(0, engine.GPU_DenoiseARGB(&src.rec, -1, &dst.rec, &p));
            const int w = fields ? 32 : 16, h = fields ? 4 : 8;
            EXPECT_TRUE(PixelsNear(dst.pixels, Denoised(src.pixels, w, h, amount), w, 2))
                << "amount " << amount << (fields ? " field layout" : " frame");
        }
    }
}

// Colours at opposite corners of the cube weigh exp(-150) = 0 for each other, whatever the jitter:
// a flat area stays flat, an edge stays sharp, and a point that no sample of its own colour
// reaches keeps its colour instead of 0 / 0.
TEST_F(Denoise, FlatStaysFlatEdgesAndPointsStaySharp) {
    const std::uint8_t a[4] = {255, 255, 0, 90}, b[4] = {0, 0, 255, 200};
    const auto picture = [&](int w, int h, auto isA) {
        return Expected(w, h, [&](int x, int y, std::uint8_t* o) { std::copy_n(isA(x, y) ? a : b, 4, o); });
    };
    struct Case {
        const char* name;
        Pixels pixels;
    } const cases[] = {
        {"flat", picture(128, 32, [](int, int) { return false; })},
        {"edge", picture(128, 32, [](int x, int) { return x >= 61; })},
        // Farther apart than the window reaches (about 41 texels across and 10 rows down here).
        {"points", picture(128, 32, [](int x, int y) { return x % 48 == 10 && y % 12 == 5; })},
    };
    for (const Case& c : cases) {
        Picture src(128, 32), dst(128, 32);
        src.Fill(c.pixels);
        DenoiseParams p{100.0f, 0.0};
        ASSERT_EQ(0, engine.GPU_DenoiseARGB(&src.rec, 0, &dst.rec, &p));
        Pixels want = SwapRB(c.pixels);
        for (std::size_t i = 3; i < want.size(); i += 4) want[i] = 255;
        EXPECT_TRUE(PixelsNear(dst.pixels, want, 128, 0)) << c.name;
    }
}

TEST_F(Denoise, NoStrengthGivesTheSourceOpaque) {
    const Pixels src = Random(16, 8, 62);
    Pixels dst(src.size());
    tagPicProps props{0, 16, 8, {}};
    for (const float amount : {0.0f, NAN}) {
        DenoiseParams p{amount, 0.0};
        ASSERT_EQ(0, engine.Img_DenoiseARGB(const_cast<std::uint8_t*>(src.data()), &props, 0, dst.data(), &props, &p));
        Pixels want = src;
        for (std::size_t i = 3; i < want.size(); i += 4) want[i] = 255;
        EXPECT_TRUE(PixelsNear(dst, want, 16, 0)) << "amount " << amount;
    }
}

}  // namespace
}  // namespace tessaro::test
