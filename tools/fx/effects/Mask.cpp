/*
 * Registers a GPU matte that takes its alpha from the first channel of a second picture, not from
 * that picture's own alpha.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = MaskParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fSoft, 0.0, 0.0, 100.0, "spiral blur of the mask; radius 0.04 of the picture at 100"),
    TESSARO_FX_FLOAT(P, isToReverse, 0.0, 0.0, 1.0, "nonzero: alpha = 1 - mask"),
};
const Setting kGallery[] = {{"fSoft", 40}};

// s[1] is the mask. With isToReverse set, a mask value of 0.3 gives an alpha of 0.7.
int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_Mask(s[0], s[1], f, d, static_cast<P*>(r));
}

const Effect kEffect{"mask", "the second picture's first channel as alpha, softened or inverted", 2,
                     sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
