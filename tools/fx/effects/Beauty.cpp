/*
 * Offers the beauty effect as a field table, sample values and a Run that passes one source and
 * the parameter record on to the engine.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = BeautyParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fSize, 0.0, 0.0, NAN, "blur radius, 1 = 0.03 of the picture").Span(0.0, 10.0),
    TESSARO_FX_FLOAT(P, fValue, 0.0, 0.0, 1.0, "strength: 0 sharp, 1 the full overlay"),
    TESSARO_FX_FLOAT(P, fBlend, 0.0, NAN, NAN, "not used").Span(0.0, 1.0),
};
// fSize 1.0 means a blur radius of 0.03 of the picture. fValue has to be raised too, because its
// default of 0 leaves the picture sharp.
const Setting kGallery[] = {{"fSize", 1.0}, {"fValue", 0.6}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_Beauty(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"beauty", "soft focus: a spiral blur overlaid on the sharp picture", 1,
                     sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
