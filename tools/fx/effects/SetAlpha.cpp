/*
 * Offers the engine's GPU_SetAlphaARGB as the effect `setalpha`, with one factor for a frame or
 * first field and another for the second field.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = SetAlphaParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fAlphaValField2, 1.0, NAN, NAN, "alpha factor of the second field").Span(0.0, 2.0),
    TESSARO_FX_FLOAT(P, fAlphaVal, 1.0, NAN, NAN, "alpha factor of a frame and of the first field").Span(0.0, 2.0),
};
// Both factors are set, because fAlphaVal alone would leave the second field of an interlaced
// picture at its neutral 1.
const Setting kGallery[] = {{"fAlphaVal", 0.5}, {"fAlphaValField2", 0.5}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_SetAlphaARGB(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"setalpha", "alpha times a factor, the second field with its own", 1, sizeof(P),
                     kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
