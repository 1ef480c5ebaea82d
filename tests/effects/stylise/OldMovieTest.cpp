/*
 * Checks the old film effect against a model of its shader on the CPU. OldMovieModel turns a
 * parameter record into strengths, ExpectedPicture reads the source at the jittered position,
 * makes it grey and multiplies it by Factor, and the tests compare that with the engine's
 * read-back. The random values are hashes of the time step and, for grain, of the position, so a
 * record drawn twice within one step gives the same picture. The time must be finite before the
 * model sees it.
 */
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>

namespace tessaro::test {
namespace {

// The film defects on the CPU, in float like the shader.
struct OldMovieModel {
    // A negative strength means the defect is off. Zero is not the same as off for lines and
    // blotches: they are still drawn, with k = 0.
    float frequency, jitter, lineFlick, randFlick, blotches, grain, vignette, time;

    static float Fract(float x) { return x - std::floor(x); }
    // A hash without state: equal arguments give equal results, so the order of calls doesn't
    // matter. The constants and the float precision must match the shader, because the large
    // factor magnifies the smallest difference in the sine.
    static float Rand(float x, float y) { return Fract(std::sin(12.9898f * x + 78.233f * y) * 43758.5453f); }
    static float Rand(float s) { return Rand(s, 1.0f); }
    static float Mix(float a, float b, float t) { return a + (b - a) * t; }

    explicit OldMovieModel(const OldMovieParams& p) {
        // Any non-zero switch counts as on. The division is done in double and rounded once to
        // float: a jitter amount of 400 gives 0.02.
        auto strength = [](std::uint8_t on, int amount, double div) {
            return on ? static_cast<float>(amount / div) : -1.0f;
        };
        frequency = static_cast<float>(p.iFrequencyAmount / 100.0);
        jitter = strength(p.isJitter, p.iJitterAmount, 20000.0);
        lineFlick = strength(p.isLineFlick, p.iLineFlickAmount, 100.0);
        randFlick = strength(p.isRandFlick, p.iRandFlickAmount, 100.0);
        blotches = strength(p.isBlotches, p.iBlotchesAmount, 100.0);
        grain = strength(p.isGrain, p.iGrainAmount, 300.0);
        vignette = strength(p.isVignette, p.iVignetteAmount, 350.0);
        time = p.fTime;
    }

    // The number of the current film step: time 1.3 at frequency 1 gives 6.5, cut to 6. With
    // iFrequencyAmount 0 it stays 0 at any finite time.
    float Step() const { return std::trunc(time * 5.0f * frequency); }

    float Line(float seed, float u, float v) const {
        const float b = 0.01f * Rand(seed);
        const float k = lineFlick / 1.8f;
        const float a = Rand(seed + 1.0f);
        const float c = Rand(seed + 2.0f) - 0.5f;
        const float m = Rand(seed + 3.0f);
        // b is at most 0.01, so the line a * u + b * v + c = 0 stands nearly upright unless a is
        // tiny as well. The eighth root keeps its core narrow: a value of 0.01 already gives about
        // 0.56.
        const float q = std::pow(std::fabs(a * u + b * v + c), 1.0f / 8.0f);
        // m above 0.2 gives a dark line, whose l falls to 0 at the core; otherwise l rises to 2
        // there and Mix extrapolates to a bright one.
        const float l = m > 0.2f ? q : 2.0f - q;
        return Mix(0.6f - k, 1.0f + k / 8.0f, l);
    }

    float Blotch(float seed, float u, float v) const {
        const float x = Rand(seed);
        const float y = Rand(seed + 1.0f);
        const float s = 0.01f * Rand(seed + 2.0f);
        const float k = blotches / 1.8f;
        // Stretches x by a fixed 16:9 ratio, whatever the size of the picture.
        const float px = (x - u) * (1920.0f / 1080.0f);
        const float py = y - v;
        const float alpha = px == 0.0f && py == 0.0f ? 0.0f : std::atan2(py, px);
        // The squared radius, made to waver by up to a tenth with the direction, so the spot isn't
        // a perfect circle.
        const float ss = s * s * (0.1f * std::sin(6.2831f * alpha * x) + 1.0f);
        const float d = px * px + py * py;
        // Testing d < ss first keeps the base of the power from being negative. Inside the spot w
        // is a flat 0.2; outside, the sixteenth root climbs quickly towards 1.
        const float w = d < ss ? 0.2f : std::pow(d - ss, 1.0f / 16.0f);
        return Mix(0.3f + 0.2f * (1.0f - s / 0.02f) - k, 1.0f, w);
    }

    // Texel offset of the jitter, as a fraction of the picture.
    float JitterU() const { return jitter >= 0.0f ? jitter * Rand(Step()) : 0.0f; }
    // The seed is 23 away from that of JitterU, so the two directions move independently within a
    // step.
    float JitterV() const { return jitter >= 0.0f ? jitter * Rand(Step() + 23.0f) : 0.0f; }

    // The brightness factor f times the grain at (u, v).
    float Factor(float u, float v) const {
        const float t = Step();
        // 1 in the centre and falling to 0 at the border; at u = v = 0.25 it is 0.5625.
        const float base = 16.0f * u * (1.0f - u) * v * (1.0f - v);
        float f = base;
        if (vignette > 0.0f) f *= Mix(0.7f, 1.0f, Rand(t + 0.5f));
        // Added, not multiplied, and at least 1. With the defects off, f therefore runs from 1 at
        // the border to 2 in the centre. The vignette flicker above must come before this sum, as
        // it scales the base alone, and the power below must come after it.
        f += randFlick >= 0.0f ? 1.0f + 0.8f * randFlick * Rand(t + 8.0f) : 1.0f;
        if (vignette >= 0.0f) f *= std::pow(base, 1.5f * vignette);
        if (lineFlick >= 0.0f) {
            // A Rand of 0.5 gives 4 lines. Their seeds lie 17 apart, so the values Line derives
            // from seed to seed + 3 don't overlap.
            const int n = static_cast<int>(8.0f * Rand(t + 7.0f));
            for (int k = 0; k < std::min(n, 8); ++k) f *= Line(t + 6.0f + 17.0f * static_cast<float>(k), u, v);
        }
        if (blotches >= 0.0f) {
            // The offset of 2 leaves some steps without blotches: a Rand below 0.375 gives none,
            // 0.9 gives 5.
            const int n = static_cast<int>(std::max(8.0f * Rand(t + 18.0f) - 2.0f, 0.0f));
            for (int k = 0; k < std::min(n, 6); ++k) f *= Blotch(t + 6.0f + 19.0f * static_cast<float>(k), u, v);
        }
        // Rand - 0.2 lies between -0.2 and 0.8, so grain brightens more than it darkens: strength
        // 0.5 gives factors from 0.9 to 1.4. The shift by 0.01 * t changes the pattern with each
        // step.
        if (grain >= 0.0f) f *= 1.0f + (Rand(u + 0.01f * t, v + 0.01f * t) - 0.2f) * grain;
        return f;
    }
};

// Nearest texel under mirrored-repeat wrapping.
int Mirror(float s, int size) {
    // Jitter offsets are never negative, so it is the far edge that folds: at size 16, s = 1.02 is
    // index 16 and gives texel 15.
    int i = static_cast<int>(std::floor(s * static_cast<float>(size)));
    const int period = 2 * size;
    i = ((i % period) + period) % period;
    return i < size ? i : period - 1 - i;
}

// The expected picture. In the field layout the memory is seen as a picture twice as wide and half
// as high; each field is drawn over its own half with (u, v) running 0..1 across it. Memory bytes
// b0, b1, b2 are the texture's first three components.
Pixels ExpectedPicture(const Picture& src, const OldMovieParams& p, bool fields = false) {
    const OldMovieModel m(p);
    const int texW = fields ? 2 * src.width : src.width;
    const int texH = fields ? src.height / 2 : src.height;
    return Expected(texW, texH, [&](int x, int y, std::uint8_t* o) {
        const int field = fields ? (x < src.width ? 1 : 2) : 0;
        const int vx = field == 2 ? x - src.width : x;
        const float u = (static_cast<float>(vx) + 0.5f) / static_cast<float>(src.width);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(texH);
        // u places the defects over the whole field, while uT finds the texel in the field's half.
        // Jitter is added after the halving, so near the middle field 1 can read a texel of field
        // 2.
        const float uT = field == 0 ? u : field == 1 ? u / 2.0f : u / 2.0f + 0.5f;
        const int sx = Mirror(uT + m.JitterU(), texW);
        const int sy = Mirror(v + m.JitterV(), texH);
        const std::uint8_t* s = src.pixels.data() + (static_cast<std::size_t>(sy) * texW + sx) * 4;
        const float g = 0.7f * (0.2126f * s[0] / 255.0f + 0.7152f * s[1] / 255.0f + 0.0722f * s[2] / 255.0f);
        o[0] = o[1] = o[2] = ToByte(g * m.Factor(u, v));
        o[3] = s[3];
    });
}

OldMovieParams AllDefects(float time) {
    OldMovieParams p{};
    p.isJitter = 1;
    p.iJitterAmount = 400;
    p.isRandFlick = 1;
    p.iRandFlickAmount = 30;
    p.isVignette = 1;
    p.iVignetteAmount = 100;
    p.isBlotches = 1;
    p.iBlotchesAmount = 40;
    p.iFrequencyAmount = 100;
    p.isLineFlick = 1;
    p.iLineFlickAmount = 50;
    p.isGrain = 1;
    p.iGrainAmount = 60;
    p.fTime = time;
    return p;
}

using OldMovie = EngineTest;

TEST_F(OldMovie, AllSwitchesOffIsAStillGreyWithTheBaseVignette) {
    Picture src(16, 8), dst(16, 8);
    src.Fill(Gradient(16, 8));
    OldMovieParams p{};
    // With iFrequencyAmount 0 this time still gives step 0, and Factor reduces to 1 plus the base
    // vignette.
    p.fTime = 3.7f;
    ASSERT_EQ(0, engine.GPU_OldMovie(&src.rec, 0, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, ExpectedPicture(src, p), 16));
}

TEST_F(OldMovie, DefectsFollowTheQuantisedTime) {
    Picture src(16, 8), a(16, 8), b(16, 8), c(16, 8);
    src.Fill(Gradient(16, 8));
    // Five steps a second at iFrequencyAmount 100: 0.41 and 0.59 share step 2, 0.61 is step 3.
    OldMovieParams p = AllDefects(0.41f);
    ASSERT_EQ(0, engine.GPU_OldMovie(&src.rec, 0, &a.rec, &p));
    EXPECT_TRUE(PixelsNear(a.pixels, ExpectedPicture(src, p), 16));
    p.fTime = 0.59f;
    ASSERT_EQ(0, engine.GPU_OldMovie(&src.rec, 0, &b.rec, &p));
    // Compared with the engine's own earlier picture, not the model, so a change within the step
    // would show directly.
    EXPECT_TRUE(PixelsNear(b.pixels, a.pixels, 16, 0));
    p.fTime = 0.61f;
    ASSERT_EQ(0, engine.GPU_OldMovie(&src.rec, 0, &c.rec, &p));
    EXPECT_TRUE(PixelsNear(c.pixels, ExpectedPicture(src, p), 16));
    EXPECT_NE(c.pixels, a.pixels);
}

TEST_F(OldMovie, EachDefectAlone) {
    Picture src(16, 8);
    src.Fill(Gradient(16, 8));
    // Starts from a record with the switches off, so a mismatch points to the one defect that set
    // turns on. Time 1.3 gives step 6.
    const auto only = [](auto set) {
        OldMovieParams p{};
        p.iFrequencyAmount = 100;
        p.fTime = 1.3f;
        set(p);
        return p;
    };
    // Includes the odd values: a vignette that is on with amount 0, a switch of 7, and a jitter of
    // 0.45 that reaches far past the edge.
    OldMovieParams cases[] = {
        only([](OldMovieParams& p) { p.isJitter = 1; p.iJitterAmount = 9000; }),
        only([](OldMovieParams& p) { p.isRandFlick = 1; p.iRandFlickAmount = 80; }),
        only([](OldMovieParams& p) { p.isVignette = 1; p.iVignetteAmount = 200; }),
        only([](OldMovieParams& p) { p.isVignette = 1; p.iVignetteAmount = 0; }),
        only([](OldMovieParams& p) { p.isBlotches = 7; p.iBlotchesAmount = 100; }),
        only([](OldMovieParams& p) { p.isLineFlick = 1; p.iLineFlickAmount = 100; }),
        only([](OldMovieParams& p) { p.isGrain = 1; p.iGrainAmount = 150; }),
    };
    for (OldMovieParams p : cases) {
        Picture dst(16, 8);
        ASSERT_EQ(0, engine.GPU_OldMovie(&src.rec, 0, &dst.rec, &p));
        EXPECT_TRUE(PixelsNear(dst.pixels, ExpectedPicture(src, p), 16)) << "switch on: jitter " << int{p.isJitter} << " flick " << int{p.isRandFlick} << " vignette " << int{p.isVignette} << " blotches " << int{p.isBlotches} << " lines " << int{p.isLineFlick} << " grain " << int{p.isGrain};
    }
}

TEST_F(OldMovie, EachFieldShowsTheWholePatternOverItsHalf) {
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 5));
    OldMovieParams p = AllDefects(2.2f);
    ASSERT_EQ(0, engine.GPU_OldMovie(&src.rec, 1, &dst.rec, &p));
    EXPECT_TRUE(PixelsNear(dst.pixels, ExpectedPicture(src, p, true), 32));
}

TEST_F(OldMovie, NonFiniteTimeCountsAsZero) {
    Picture src(16, 8), dst(16, 8);
    src.Fill(Gradient(16, 8));
    OldMovieParams p = AllDefects(NAN);
    ASSERT_EQ(0, engine.GPU_OldMovie(&src.rec, 0, &dst.rec, &p));
    // The model has no guard of its own: a NaN time would run through Step into its random values,
    // so it gets the zero the engine is expected to use.
    p.fTime = 0.0f;
    EXPECT_TRUE(PixelsNear(dst.pixels, ExpectedPicture(src, p), 16));
    p.fTime = INFINITY;
    ASSERT_EQ(0, engine.GPU_OldMovie(&src.rec, 0, &dst.rec, &p));
    p.fTime = 0.0f;
    EXPECT_TRUE(PixelsNear(dst.pixels, ExpectedPicture(src, p), 16));
}

TEST_F(OldMovie, NullRecordKeepsThePreviousCopy) {
    Picture src(16, 8), a(16, 8), b(16, 8);
    src.Fill(Gradient(16, 8));
    OldMovieParams p = AllDefects(1.0f);
    ASSERT_EQ(0, engine.GPU_OldMovie(&src.rec, 0, &a.rec, &p));
    // Without a record the engine must reuse the parameters of the call before, time included, so
    // this order of calls matters.
    ASSERT_EQ(0, engine.GPU_OldMovie(&src.rec, 0, &b.rec, nullptr));
    EXPECT_TRUE(PixelsNear(b.pixels, a.pixels, 16, 0));
    EXPECT_EQ(-1, engine.GPU_OldMovie(nullptr, 0, &b.rec, &p));
    EXPECT_EQ(-1, engine.GPU_OldMovie(&src.rec, 0, nullptr, &p));
}

}  // namespace
}  // namespace tessaro::test
