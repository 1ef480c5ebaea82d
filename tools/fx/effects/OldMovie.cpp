#include "tools/fx/EffectTable.h"

#include <cstdint>

namespace tessaro::fx {
namespace {

// The record's switches are single bytes; the table holds them as ints and the runner packs them.
struct OldMovieRecord {
    std::int32_t isJitter, iJitterAmount;
    std::int32_t isRandFlick, iRandFlickAmount;
    std::int32_t isVignette, iVignetteAmount;
    std::int32_t isBlotches, iBlotchesAmount;
    std::int32_t iFrequencyAmount;
    std::int32_t isLineFlick, iLineFlickAmount;
    std::int32_t isGrain, iGrainAmount;
    float fTime;
};

using R = OldMovieRecord;
const Field kFields[] = {
    TESSARO_FX_INT(R, isJitter, 0, 0, 1, "shake the picture"),
    TESSARO_FX_INT(R, iJitterAmount, 100, NAN, NAN, "shake, 1/20000 of the picture per unit"),
    TESSARO_FX_INT(R, isRandFlick, 0, 0, 1, "brightness flicker"),
    TESSARO_FX_INT(R, iRandFlickAmount, 30, NAN, NAN, "flicker, percent"),
    TESSARO_FX_INT(R, isVignette, 0, 0, 1, "darken towards the edges"),
    TESSARO_FX_INT(R, iVignetteAmount, 100, NAN, NAN, "vignette, 1/350 per unit"),
    TESSARO_FX_INT(R, isBlotches, 0, 0, 1, "round blotches"),
    TESSARO_FX_INT(R, iBlotchesAmount, 40, NAN, NAN, "blotch darkness, percent"),
    TESSARO_FX_INT(R, iFrequencyAmount, 100, NAN, NAN, "defect rate, percent of 5 changes a second"),
    TESSARO_FX_INT(R, isLineFlick, 0, 0, 1, "scratch lines"),
    TESSARO_FX_INT(R, iLineFlickAmount, 50, NAN, NAN, "scratch strength, percent"),
    TESSARO_FX_INT(R, isGrain, 0, 0, 1, "film grain"),
    TESSARO_FX_INT(R, iGrainAmount, 60, NAN, NAN, "grain, 1/300 per unit"),
    TESSARO_FX_FLOAT(R, fTime, 0.0, NAN, NAN, "frame time, seconds"),
};
const Setting kGallery[] = {{"isJitter", 1},   {"isRandFlick", 1}, {"isVignette", 1}, {"isBlotches", 1},
                            {"isLineFlick", 1}, {"isGrain", 1},     {"fTime", 1.3}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    const R& in = *static_cast<const R*>(r);
    OldMovieParams p{};
    p.isJitter = in.isJitter != 0;
    p.iJitterAmount = in.iJitterAmount;
    p.isRandFlick = in.isRandFlick != 0;
    p.iRandFlickAmount = in.iRandFlickAmount;
    p.isVignette = in.isVignette != 0;
    p.iVignetteAmount = in.iVignetteAmount;
    p.isBlotches = in.isBlotches != 0;
    p.iBlotchesAmount = in.iBlotchesAmount;
    p.iFrequencyAmount = in.iFrequencyAmount;
    p.isLineFlick = in.isLineFlick != 0;
    p.iLineFlickAmount = in.iLineFlickAmount;
    p.isGrain = in.isGrain != 0;
    p.iGrainAmount = in.iGrainAmount;
    p.fTime = in.fTime;
    return e.GPU_OldMovie(s[0], f, d, &p);
}

const Effect kEffect{"oldmovie", "worn black-and-white film: jitter, flicker, vignette, scratches, blotches, grain",
                     1, sizeof(R), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
