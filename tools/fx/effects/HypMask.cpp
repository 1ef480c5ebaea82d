/*
 * Registers a wipe-like matte on the GPU: a level driven by fProgress sweeps the alpha of the
 * second picture, and fSoft widens the transition.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = HypMaskParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fProgress, 0.0, 0.0, 100.0, "percent; the level sweeps the mask's alpha"),
    TESSARO_FX_FLOAT(P, fSoft, 0.0, 0.0, NAN, "band half-width fSoft / 125; taps widen up to 64").Span(0.0, 125.0),
    TESSARO_FX_FLOAT(P, isReverse, 0.0, 0.0, 1.0, "nonzero: the level runs from 1 down to 0"),
    TESSARO_FX_FLOAT(P, isInverted, 0.0, 0.0, 1.0, "nonzero: the matte is inverted"),
};
// A softness of 20 gives a half-width of 20 / 125 = 0.16, a band 0.32 wide in all.
const Setting kGallery[] = {{"fProgress", 50}, {"fSoft", 20}};

// The order of sources matters: s[0] is the picture and s[1] supplies the mask alpha.
int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_HypMask(s[0], s[1], f, d, static_cast<P*>(r));
}

const Effect kEffect{"hypmask", "moving threshold matte from the second picture's alpha", 2,
                     sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
