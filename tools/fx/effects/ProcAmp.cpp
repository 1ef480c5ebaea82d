/*
 * Describes ProcAmpParams field by field and hands it, with a call into the engine, to the effect
 * table, where the effect goes by the name `procamp`.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = ProcAmpParams;
// With NAN for both bounds a field has no range, so `list` leaves that column blank for the levels
// and the gain.
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, dblLevelY, 0.0, NAN, NAN, "offset added to luma, 1 = full scale").Span(-1.0, 1.0),
    TESSARO_FX_FLOAT(P, dblLevelU, 0.0, NAN, NAN, "offset added to the blue colour difference").Span(-1.0, 1.0),
    TESSARO_FX_FLOAT(P, dblLevelV, 0.0, NAN, NAN, "offset added to the red colour difference").Span(-1.0, 1.0),
    TESSARO_FX_FLOAT(P, dblChroma, 1.0, NAN, NAN, "gain of both colour differences; 0 gives grey").Span(0.0, 4.0),
    TESSARO_FX_INT(P, isToCropEfx, 0, 0, 2, "split preview: 0 whole, 1 right of the split, 2 left"),
    TESSARO_FX_FLOAT(P, iCropPosX, 0.5, 0.0, 1.0, "split position, fraction of the width"),
};
const Setting kGallery[] = {{"dblChroma", 1.6}, {"dblLevelY", 0.04}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_ProcAmpRGB(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"procamp", "processing amplifier: luma and colour differences", 1, sizeof(P),
                     kFields, Run, kGallery};
// Constructed during static initialisation; it must stay below kEffect, which it takes.
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
