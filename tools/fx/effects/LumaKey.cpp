/*
 * Registers a GPU key that turns brightness into alpha, with a threshold and a soft edge around
 * it.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = LumaKeyParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fLuma, 0.0, 0.0, 1.0, "key threshold, centre of the soft edge"),
    TESSARO_FX_FLOAT(P, softness, 0.0, 0.0, 1.0, "width of the soft edge; 0 is a hard threshold"),
    TESSARO_FX_FLOAT(P, isInvert, 0.0, 0.0, 2.0, "1 inverts the luma, 2 brightens instead of keying"),
};
const Setting kGallery[] = {{"fLuma", 0.4}, {"softness", 0.2}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_LumaKey(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"lumakey", "key on brightness: a soft luma threshold becomes the alpha", 1,
                     sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
