/*
 * Checks the transition styles of GPU_ConstMixARGB against a CPU version of the same arithmetic.
 * Model calls Transition at every pixel centre, stores the result as bytes and swaps red and blue
 * to match the read-back. Styles 6 to 16 move both sampling points and blur through Spiral, while
 * the others read one texel from each source and flatten it on black first. Model takes its size
 * separately from the pixels, which lets the field test reread the same bytes as one wide picture.
 */
#include "tests/effects/mixing/CpuSampling.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaro::test {
namespace {

using Mix2Levels = EngineTest;

Vec4 Spiral(const Texture& t, float u, float v, float r) {
    // The sum starts at 0.5, so every channel comes out 0.5 / 50 = 0.01 higher, about 2.55 byte
    // steps. This holds at radius 0 too, so a spiral style does not return its source exactly at
    // either end.
    Vec4 acc{0.5f, 0.5f, 0.5f, 0.5f};
    for (int i = 0; i < 50; ++i) {
        const float angle = static_cast<float>(i) * 2.399963229728653f;
        const float d = std::sqrt(static_cast<float>(i) / 50.0f) * r;
        const Vec4 s = t.At(u + d * std::cos(angle), v + d * std::sin(angle));
        for (int k = 0; k < 4; ++k) acc[k] += s[k];
    }
    for (float& a : acc) a /= 50.0f;
    return acc;
}

// Clamps first, so arguments beyond the ramp give exactly 0 or 1; 0.25 gives 0.0625 * 2.5 =
// 0.15625.
float Smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The transition of one pixel at texture coordinate (u, v), in memory byte order.
Vec4 Transition(const Texture& t1, const Texture& t2, float u, float v, float f, int mode) {
    Vec4 out{};
    if (mode >= 6 && mode <= 16) {
        // The offset of the second picture, falling from 0.5 to 0 as the first one's grows from 0
        // to 0.5. In the sliding styles the two stay half a picture apart: at f = 0.3 style 9
        // reads u + 0.15 and u - 0.35.
        const float g = 0.5f - 0.5f * f;
        float pu = u, pv = v, qu = u, qv = v;
        switch (mode) {
        // Both scalings keep 0.5 fixed. The first picture goes from its full extent to its middle
        // half, 0.5 * u + 0.25, while the second goes the opposite way.
        case 7: pu = u * (1 - 0.5f * f) + 0.25f * f; pv = v * (1 - 0.5f * f) + 0.25f * f;
                qu = u * (0.5f + 0.5f * f) + (0.25f - 0.25f * f); qv = v * (0.5f + 0.5f * f) + (0.25f - 0.25f * f); break;
        // Here the range widens instead: at f = 1 the first picture is read from -0.25 to 1.25,
        // and the mirrored wrap fills what lies outside.
        case 8: pu = u * (1 + 0.5f * f) - 0.25f * f; pv = v * (1 + 0.5f * f) - 0.25f * f;
                qu = u * (1.5f - 0.5f * f) - (0.25f - 0.25f * f); qv = v * (1.5f - 0.5f * f) - (0.25f - 0.25f * f); break;
        case 9: pu = u + 0.5f * f; qu = u - g; break;
        case 10: pu = u - 0.5f * f; qu = u + g; break;
        case 11: pv = v + 0.5f * f; qv = v - g; break;
        case 12: pv = v - 0.5f * f; qv = v + g; break;
        case 13: pu = u + 0.5f * f; pv = v - 0.5f * f; qu = u - g; qv = v + g; break;
        case 14: pu = u - 0.5f * f; pv = v - 0.5f * f; qu = u + g; qv = v + g; break;
        case 15: pu = u - 0.5f * f; pv = v + 0.5f * f; qu = u + g; qv = v - g; break;
        case 16: pu = u + 0.5f * f; pv = v + 0.5f * f; qu = u - g; qv = v - g; break;
        default: break;
        }
        // Each picture is sharp where it has full weight: the first has radius 0 at f = 0, the
        // second at f = 1.
        const Vec4 a = Spiral(t1, pu, pv, 0.06f * f);
        const Vec4 b = Spiral(t2, qu, qv, 0.06f * (1 - f));
        for (int k = 0; k < 4; ++k) out[k] = (1 - f) * a[k] + f * b[k];
        return out;
    }
    Vec4 c1 = t1.At(u, v), c2 = t2.At(u, v);
    // Colour is multiplied by alpha and alpha then set to 1, so 0.8 at alpha 0.5 counts as 0.4.
    // The spiral styles return before this and mix alpha like any other channel.
    for (int k = 0; k < 3; ++k) {
        c1[k] *= c1[3];
        c2[k] *= c2[3];
    }
    c1[3] = c2[3] = 1.0f;
    for (int k = 0; k < 4; ++k) {
        switch (mode) {
        // The first picture stays at full strength until f = 0.6 while the second is already being
        // added, so sums can pass 1 before they are stored.
        case 1: out[k] = c1[k] * std::min(2.5f * (1 - f), 1.0f) + c2[k] * f; break;
        case 2: out[k] = c1[k] * std::min(2 * (1 - f), 1.0f) + c2[k] * std::min(2 * f, 1.0f); break;
        // A dip through white: at f = 0.3 the first picture is raised by 0.6, and at 0.5 by a full
        // 1. The minimum has no lower bound, so f = -0.5 subtracts 1 instead.
        case 3: out[k] = f > 0.5f ? c2[k] + std::min(2 * (1 - f), 1.0f) : c1[k] + std::min(2 * f, 1.0f); break;
        case 4: {
            const float kk = f > 0.5f ? std::min(2 * (1 - f), 1.0f) : std::min(2 * f, 1.0f);
            // Alpha gets kk added while the colours lose it, so the dip to black leaves the
            // picture opaque.
            out[k] = k == 3 ? 1 + kk : (f > 0.5f ? c2[k] : c1[k]) - kk;
            break;
        }
        case 5: {
            const float d0 = std::hypot(u - 0.5f, v - 0.5f);
            const float dp = std::sqrt(2.0f) * std::fabs(0.5f - f);
            const float z = -5 * std::sin(2 * f);
            // The flash is gone at both ends, where dp is about 0.707 and the argument falls below
            // 0. At f = 0.5, s is 1 and the intensity runs from about 2.6 in the centre to about
            // -0.37 in the corners.
            const float s = Smooth01((0.7f - dp) / 0.7f);
            const float intensity = (1 + (2 * d0 - 1) * z) * 0.5f * s * s * s;
            // The pictures change only between f = 0.15 and 0.85, underneath the flash.
            const float m = Smooth01((f - 0.15f) / 0.7f);
            const float flash[4] = {1.0f, 0.8f, 0.3f, 1.0f};
            out[k] = c1[k] * (1 - m) + c2[k] * m + intensity * flash[k];
            break;
        }
        default: out[k] = k == 3 ? 1.0f : c1[k] * (1 - f) + c2[k] * f; break;
        }
    }
    return out;
}

// Smooth in every channel, so that a spiral tap landing on the next texel moves the result by
// less than one step; the alpha varies so that the flattening on black shows.
Pixels Smooth(int w, int h, int phase) {
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        o[0] = static_cast<std::uint8_t>(x * 14 + phase);
        o[1] = static_cast<std::uint8_t>(200 - y * 20 - phase);
        o[2] = static_cast<std::uint8_t>((x + y) * 8 + 2 * phase);
        o[3] = static_cast<std::uint8_t>(255 - x * 6 - y * 3);
    });
}

// The picture the GPU sees is w x h for frames and 2w x h/2 in the field layout: the same bytes.
Pixels Model(const Pixels& a, const Pixels& b, int w, int h, float f, int mode) {
    const Texture t1{&a, w, h}, t2{&b, w, h};
    return SwapRB(Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        StoreBytes(Transition(t1, t2, Centre(x, w), Centre(y, h), f, mode), o);
    }));
}

TEST_F(Mix2Levels, EveryStyleAtTheEndsAndBetween) {
    constexpr int w = 16, h = 8;
    Picture a(w, h), b(w, h), dst(w, h);
    a.Fill(Smooth(w, h, 0));
    b.Fill(Smooth(w, h, 40));
    // 17 and -1 are outside the styles and cross-fade.
    for (int mode = -1; mode <= 17; ++mode) {
        // At 0.5 styles 3 and 4 still take the first picture, because their test is f > 0.5.
        for (float f : {0.0f, 0.3f, 0.5f, 1.0f}) {
            ASSERT_EQ(0, engine.GPU_ConstMixARGB(&a.rec, &b.rec, 0, &dst.rec, f, mode));
            EXPECT_TRUE(PixelsNear(dst.pixels, Model(a.pixels, b.pixels, w, h, f, mode), w))
                << "style " << mode << " progress " << f;
        }
    }
}

TEST_F(Mix2Levels, ProgressOutsideTheRangeReachesTheShader) {
    constexpr int w = 16, h = 8;
    Picture a(w, h), b(w, h), dst(w, h);
    a.Fill(Random(w, h, 1));
    b.Fill(Random(w, h, 2));
    // None of these styles uses the spiral, so random pictures do no harm here.
    for (int mode : {0, 1, 3, 4}) {
        for (float f : {-0.5f, 1.5f}) {
            ASSERT_EQ(0, engine.GPU_ConstMixARGB(&a.rec, &b.rec, 0, &dst.rec, f, mode));
            EXPECT_TRUE(PixelsNear(dst.pixels, Model(a.pixels, b.pixels, w, h, f, mode), w))
                << "style " << mode << " progress " << f;
        }
    }
}

// The field layout transforms both fields side by side as one 2w x h/2 picture.
TEST_F(Mix2Levels, FieldLayoutIsOnePicture) {
    constexpr int w = 16, h = 8;
    Picture a(w, h, 1), b(w, h, 1), dst(w, h, 1);
    a.Fill(Smooth(w, h, 0));
    b.Fill(Smooth(w, h, 40));
    // Style 9 shifts the first picture by 0.15 * 32 = 4.8 columns of the joint picture, so pixels
    // near the seam read the other field.
    for (int mode : {2, 9, 11}) {
        ASSERT_EQ(0, engine.GPU_ConstMixARGB(&a.rec, &b.rec, 1, &dst.rec, 0.3f, mode));
        EXPECT_EQ(1, dst.rec.iGpuFieldMode);
        EXPECT_TRUE(PixelsNear(dst.pixels, Model(a.pixels, b.pixels, 2 * w, h / 2, 0.3f, mode), w))
            << "style " << mode;
    }
}

TEST_F(Mix2Levels, BadInput) {
    Picture a(4, 2), b(4, 2), dst(4, 2);
    a.Fill(Random(4, 2, 3));
    b.Fill(Random(4, 2, 4));
    EXPECT_EQ(-1, engine.GPU_ConstMixARGB(nullptr, &b.rec, 0, &dst.rec, 0.5f, 0));
    EXPECT_EQ(-1, engine.GPU_ConstMixARGB(&a.rec, nullptr, 0, &dst.rec, 0.5f, 0));
    EXPECT_EQ(-1, engine.GPU_ConstMixARGB(&a.rec, &b.rec, 0, nullptr, 0.5f, 0));
    Picture empty(0, 2);
    EXPECT_EQ(-1, engine.GPU_ConstMixARGB(&a.rec, &b.rec, 0, &empty.rec, 0.5f, 0));
    for (float f : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // One style from each path: fade, flash, still spiral and sliding spiral. Only the status
        // is compared.
        for (int mode : {0, 5, 6, 12}) EXPECT_EQ(0, engine.GPU_ConstMixARGB(&a.rec, &b.rec, 0, &dst.rec, f, mode));
    }
    // The read-back status: no destination memory.
    dst.rec.pPixels = nullptr;
    // This stays last because dst has lost its pixel pointer by now.
    EXPECT_EQ(-1, engine.GPU_ConstMixARGB(&a.rec, &b.rec, 0, &dst.rec, 0.5f, 0));
}

}  // namespace
}  // namespace tessaro::test
