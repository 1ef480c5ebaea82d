/*
 * Publishes a black-body tint as a one-source GPU effect: Run casts the untyped record to P for
 * the engine call, and the static registration announces fields, runner and gallery values
 * together.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = ColorTempParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fColorTemp, 0.85, 0.0, 1.0, "0 = 40000 K (bluish) to 1 = 1000 K (reddish), linear in kelvin"),
    TESSARO_FX_FLOAT(P, fBlend, 0.0, 0.0, 0.5, "tint strength; 0.495 and above is full strength"),
    TESSARO_FX_INT(P, isToCropEfx, 0, 0, 2, "split preview: 0 whole, 1 right of the split, 2 left"),
    TESSARO_FX_FLOAT(P, iCropPosX, 0.5, 0.0, 1.0, "split position, fraction of the width"),
};
// On the linear kelvin scale 0.95 is 40000 - 0.95 * 39000 = 2950 K, a reddish light. fBlend must
// be raised too, since its default of 0 gives no tint.
const Setting kGallery[] = {{"fColorTemp", 0.95}, {"fBlend", 0.4}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_ColorTemp(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"colortemp", "tint with the light of a black body, lightness kept", 1, sizeof(P),
                     kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
