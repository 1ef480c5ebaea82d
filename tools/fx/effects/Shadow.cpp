/*
 * Offers the engine's GPU_Shadow as the effect `shadow`, taking one picture and a ShadowParams
 * record with the shift, softness and colour.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = ShadowParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, dblSoftness, 0.0, NAN, NAN, "0 hard; Gaussian sigma dblSoftness / 25 taps").Span(0.0, 250.0),
    TESSARO_FX_FLOAT(P, dblShdwX, 0.0, NAN, NAN, "shift in thirds of a texel, toward larger x").Span(-300.0, 300.0),
    TESSARO_FX_FLOAT(P, dblShdwY, 0.0, NAN, NAN, "shift in thirds of a texel, toward smaller y").Span(-300.0, 300.0),
    TESSARO_FX_FLOAT(P, valColR, 0.0, 0.0, 1.0, "shadow red"),
    TESSARO_FX_FLOAT(P, valColG, 0.0, 0.0, 1.0, "shadow green"),
    TESSARO_FX_FLOAT(P, valColB, 0.0, 0.0, 1.0, "shadow blue"),
    TESSARO_FX_FLOAT(P, valColA, 0.0, 0.0, 1.0, "shadow opacity"),
};
// valColA has to be set, as its neutral 0 leaves the shadow without opacity. The shifts come to 24
// / 3 = 8 texels toward larger x and, being negative, 8 toward larger y; the softness gives a
// sigma of 50 / 25 = 2 taps.
const Setting kGallery[] = {{"dblShdwX", 24.0}, {"dblShdwY", -24.0}, {"dblSoftness", 50.0}, {"valColA", 0.8}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_Shadow(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"shadow", "coloured drop shadow cast by the picture's alpha", 1, sizeof(P),
                     kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
