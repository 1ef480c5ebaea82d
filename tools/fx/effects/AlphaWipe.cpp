/*
 * Binds the alphawipe settings to an engine call that takes three source buffers: two pictures and
 * the one whose alpha shapes the wipe.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = AlphaWipeParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fProgress, 0.0, 0.0, 255.0, "level on the mask-alpha scale (frame and second field)"),
    TESSARO_FX_FLOAT(P, fSoft, 0.0, 0.0, NAN, "edge softness; taps widen up to 64").Span(0.0, 64.0),
    TESSARO_FX_FLOAT(P, fProgressField1, 0.0, 0.0, 255.0, "level for the first field"),
    TESSARO_FX_FLOAT(P, fSoftField1, 0.0, 0.0, NAN, "softness for the first field").Span(0.0, 64.0),
};
const Setting kGallery[] = {{"fProgress", 128}, {"fSoft", 30}, {"fProgressField1", 128}, {"fSoftField1", 30}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_MixAlphaWipeARGB(s[0], s[1], s[2], f, d, static_cast<P*>(r));
}

// The 3 agrees with s[0] to s[2] in Run, which indexes them without a check.
const Effect kEffect{"alphawipe", "wipe between two sources shaped by a third picture's alpha", 3,
                     sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
