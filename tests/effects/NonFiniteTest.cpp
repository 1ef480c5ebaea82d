// Effects that take a value that is not a finite number as a neutral one draw exactly the picture
// of that neutral value: a defined result, not only a status.
#include "tests/support/EngineFixture.h"

#include <functional>
#include <limits>

namespace tessaro::test {
namespace {

// Draws one random picture twice per case, first with a record of ordinary numbers and then with
// one holding NaN or infinity, and requires both calls to return 0 and both pictures to match.
// Pair turns two records and an engine method into one closure, and the table names each closure.
// The loop picks the record through the closure's last argument, so both draws share the engine,
// the source and the call path.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kNanD = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfD = std::numeric_limits<double>::infinity();

using Run = std::function<int(CTessaroEngine&, GpuCpuBuffer* src, GpuCpuBuffer* dst, bool nonFinite)>;

struct Case {
    const char* name;
    Run run;
};

// The same call with the record `bad` and with `neutral`, the value the effect takes in its place.
template <class P>
Run Pair(P bad, P neutral, int (CTessaroEngine::*call)(GpuCpuBuffer*, int, GpuCpuBuffer*, P*)) {
    // Captured by value: the records are temporaries of the table's initializer and would be gone
    // when the loop runs the closure.
    return [=](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d, bool nonFinite) {
        // A fresh local copy for each run, because the call takes a pointer to a mutable record
        // while the captured ones are const here.
        P p = nonFinite ? bad : neutral;
        return (e.*call)(s, 0, d, &p);
    };
}

// Switches on jitter, flicker, blotches, line flicker and grain together with non-zero amounts, so
// that the two records of a case differ in time alone.
OldMovieParams Movie(float time) {
    OldMovieParams p{};
    p.isJitter = 1;
    p.iJitterAmount = 200;
    p.isRandFlick = 1;
    p.iRandFlickAmount = 30;
    p.isBlotches = 1;
    p.iBlotchesAmount = 60;
    p.iFrequencyAmount = 100;
    p.isLineFlick = 1;
    p.iLineFlickAmount = 50;
    p.isGrain = 1;
    p.iGrainAmount = 40;
    p.fTime = time;
    return p;
}

// The fixed weights 1 and -1 stay finite and non-zero, so a case with one weight taken as 0 still
// has others left: 0 + 1 + 2 - 1 = 2.
MatEffectParams Matrix(float m00, float m11, float div) {
    MatEffectParams p{};
    p.m00 = m00;
    p.m01 = 1;
    p.m11 = m11;
    p.m21 = -1;
    p.fDiv = div;
    return p;
}

using NonFinite = EngineTest;

TEST_F(NonFinite, DrawsThePictureOfTheNeutralValue) {
    // Neutral is not always 0: infinite radial strength becomes the largest float, a divisor
    // becomes 1, and a NaN halftone angle replaces the other fields too.
    const Case cases[] = {
        {"blur, every field NaN: directional of strength 0", Pair(BlurParams{kNan, kNan, kNan, kNan, kNan}, BlurParams{}, &CTessaroEngine::GPU_Blur)},
        {"blur, Gaussian with a NaN amount", Pair(BlurParams{2, 0, 1, kNan, 30}, BlurParams{2, 0, 1, 0, 30}, &CTessaroEngine::GPU_Blur)},
        {"blur, infinite radial strength", Pair(BlurParams{1, kInf, 0, 40, 60},
                                                BlurParams{1, std::numeric_limits<float>::max(), 0, 40, 60}, &CTessaroEngine::GPU_Blur)},
        {"glow, NaN radius", Pair(GlowParams{kNan, 200, 80}, GlowParams{0, 200, 80}, &CTessaroEngine::GPU_GlowARGB)},
        {"glow, infinite radius", Pair(GlowParams{kInf, 200, 80}, GlowParams{0, 200, 80}, &CTessaroEngine::GPU_GlowARGB)},
        {"glow, NaN blend", Pair(GlowParams{6, 200, kNan}, GlowParams{6, 200, 0}, &CTessaroEngine::GPU_GlowARGB)},
        {"background, NaN times", Pair(ActBackParams{4, kNanD, kNanD}, ActBackParams{4, 0, 0}, &CTessaroEngine::GPU_ActBackARGB)},
        {"background, infinite time", Pair(ActBackParams{1, kInfD, 5}, ActBackParams{1, 0, 5}, &CTessaroEngine::GPU_ActBackARGB)},
        {"deband, NaN amount", Pair(DebandParams{kNan, 3}, DebandParams{0, 3}, &CTessaroEngine::GPU_DebandARGB)},
        {"deband, infinite time", Pair(DebandParams{4, kInfD}, DebandParams{4, 0}, &CTessaroEngine::GPU_DebandARGB)},
        {"denoise, NaN strength", Pair(DenoiseParams{kNan, 0}, DenoiseParams{0, 0}, &CTessaroEngine::GPU_DenoiseARGB)},
        {"halftone, a NaN angle", Pair(HalfToneParams{kNan, 3, 0.5f, kNan, 3, 0.5f}, HalfToneParams{0, 0, 1, 0, 0, 1}, &CTessaroEngine::GPU_HalfTone)},
        {"matrix, NaN weight and divisor", Pair(Matrix(kNan, 2, kNan), Matrix(0, 2, 1), &CTessaroEngine::GPU_MatEffect)},
        {"matrix, infinite weight, divisor 0", Pair(Matrix(1, kInf, 0), Matrix(1, 0, 1), &CTessaroEngine::GPU_MatEffect)},
        {"mosaic, NaN cells", Pair(MosaicParams{kNan, 0}, MosaicParams{-5.0f / 3.0f, 0}, &CTessaroEngine::GPU_Mosaic)},
        {"old movie, NaN time", Pair(Movie(kNan), Movie(0), &CTessaroEngine::GPU_OldMovie)},
        {"old movie, infinite time", Pair(Movie(kInf), Movie(0), &CTessaroEngine::GPU_OldMovie)},
    };
    constexpr int w = 16, h = 8;
    Picture src(w, h);
    src.Fill(Random(w, h, 43));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture got(w, h), want(w, h);
        // A failed call ends the whole test, whereas a pixel mismatch below lets the remaining
        // cases run.
        ASSERT_EQ(0, c.run(engine, &src.rec, &want.rec, false));
        ASSERT_EQ(0, c.run(engine, &src.rec, &got.rec, true));
        // Tolerance 0, since both runs should reach the same drawing.
        EXPECT_TRUE(PixelsNear(got.pixels, want.pixels, w, 0));
    }
}

}  // namespace
}  // namespace tessaro::test
