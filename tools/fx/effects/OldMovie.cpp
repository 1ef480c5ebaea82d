/*
 * Registers a worn-film look on the GPU, built from six defects that can be switched separately.
 * Each switch is a byte with its own integer amount, while iFrequencyAmount has no switch and sets
 * the defect rate. The caller has to advance fTime from frame to frame for the defects to move.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = OldMovieParams;
// Every switch is off by default but the amounts are not 0, so turning one on shows at once. A
// jitter of 100 is 100 / 20000 = 0.005 of the picture, a vignette of 100 is 100 / 350, about 0.29,
// and a grain of 60 is 60 / 300 = 0.2. A rate of 100 means a change every 0.2 seconds.
const Field kFields[] = {
    TESSARO_FX_BYTE(P, isJitter, 0, 0, 1, "shake the picture"),
    TESSARO_FX_INT(P, iJitterAmount, 100, NAN, NAN, "shake, 1/20000 of the picture per unit").Span(0.0, 1000.0),
    TESSARO_FX_BYTE(P, isRandFlick, 0, 0, 1, "brightness flicker"),
    TESSARO_FX_INT(P, iRandFlickAmount, 30, NAN, NAN, "flicker, percent").Span(0.0, 100.0),
    TESSARO_FX_BYTE(P, isVignette, 0, 0, 1, "darken towards the edges"),
    TESSARO_FX_INT(P, iVignetteAmount, 100, NAN, NAN, "vignette, 1/350 per unit").Span(0.0, 350.0),
    TESSARO_FX_BYTE(P, isBlotches, 0, 0, 1, "round blotches"),
    TESSARO_FX_INT(P, iBlotchesAmount, 40, NAN, NAN, "blotch darkness, percent").Span(0.0, 100.0),
    TESSARO_FX_INT(P, iFrequencyAmount, 100, NAN, NAN, "defect rate, percent of 5 changes a second")
        .Span(0.0, 1000.0),
    TESSARO_FX_BYTE(P, isLineFlick, 0, 0, 1, "scratch lines"),
    TESSARO_FX_INT(P, iLineFlickAmount, 50, NAN, NAN, "scratch strength, percent").Span(0.0, 100.0),
    TESSARO_FX_BYTE(P, isGrain, 0, 0, 1, "film grain"),
    TESSARO_FX_INT(P, iGrainAmount, 60, NAN, NAN, "grain, 1/300 per unit").Span(0.0, 300.0),
    TESSARO_FX_FLOAT(P, fTime, 0.0, NAN, NAN, "frame time, seconds").Time(TimeUnit::Seconds).Span(0.0, 3600.0),
};
const Setting kGallery[] = {{"isJitter", 1},   {"isRandFlick", 1}, {"isVignette", 1}, {"isBlotches", 1},
                            {"isLineFlick", 1}, {"isGrain", 1},     {"fTime", 1.3}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_OldMovie(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"oldmovie", "worn black-and-white film: jitter, flicker, vignette, scratches, blotches, grain",
                     1, sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
