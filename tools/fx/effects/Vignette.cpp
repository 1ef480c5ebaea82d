/*
 * Offers the engine's GPU_Vignette as the effect `vignette`, from one picture and a VignetteParams
 * record holding the ellipse, its soft edge and the tint.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = VignetteParams;
// isOrganic works as a switch but is declared as a float field, like the rest of this record.
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fSoftness, 0.2, NAN, NAN, "soft band inside the edge, units of fRadius; 0 hard")
        .Span(0.0, 1.0),
    TESSARO_FX_FLOAT(P, fBlend, 0.0, 0.0, 1.0, "strength of the tint"),
    TESSARO_FX_FLOAT(P, fCenterX, 0.0, NAN, NAN, "centre offset from the middle, picture widths").Span(-1.0, 1.0),
    TESSARO_FX_FLOAT(P, fCenterY, 0.0, NAN, NAN, "centre offset from the middle, picture heights").Span(-1.0, 1.0),
    TESSARO_FX_FLOAT(P, fRadius, 0.5, NAN, NAN, "radius of the clear area").Span(0.0, 2.0),
    TESSARO_FX_FLOAT(P, fAspect, 16.0 / 9.0, NAN, NAN, "display aspect of the picture").Span(0.0, 4.0),
    TESSARO_FX_FLOAT(P, valColR, 0.0, 0.0, 1.0, "tint red"),
    TESSARO_FX_FLOAT(P, valColG, 0.0, 0.0, 1.0, "tint green"),
    TESSARO_FX_FLOAT(P, valColB, 0.0, 0.0, 1.0, "tint blue"),
    TESSARO_FX_FLOAT(P, isOrganic, 0.0, 0.0, 1.0, "nonzero: organic mixing, opaque"),
};
// fBlend has to be set, since its neutral 0 gives the tint no strength. The soft band is 0.25 *
// 0.45 = 0.1125 wide, so it runs from 0.3375 out to the edge at 0.45.
const Setting kGallery[] = {{"fBlend", 0.8}, {"fRadius", 0.45}, {"fSoftness", 0.25}, {"isOrganic", 1.0}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_Vignette(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"vignette", "tints outside a soft ellipse", 1, sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
