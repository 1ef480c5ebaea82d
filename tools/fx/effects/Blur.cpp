/*
 * Puts several blurs behind one record and one engine call, with iBlurType as the selector.
 * dblPar1 and dblPar2 change meaning with it, so their values can't be carried over from one type
 * to another.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = BlurParams;
// For the directional type dblPar1 counts 20 per radian, so a quarter turn is about 31.4.
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, iBlurType, 3.0, 0.0, 3.0, "0 directional, 1 radial, 2 Gaussian, other: copy"),
    TESSARO_FX_FLOAT(P, dblBlurVal, 0.0, NAN, NAN, "strength of the directional and radial blurs").Span(0.0, 100.0),
    TESSARO_FX_FLOAT(P, iBlurQual, 0.0, 0.0, 2.0, "Gaussian quality: 0 low, 1 medium, 2 high"),
    TESSARO_FX_FLOAT(P, dblPar1, 0.0, NAN, NAN,
                     "directional: angle (20 per radian); radial: centre x, percent; Gaussian: amount across, 0..73.3")
        .Span(-100.0, 100.0),
    TESSARO_FX_FLOAT(P, dblPar2, 0.0, NAN, NAN, "radial: centre y, percent; Gaussian: amount down, 0..73.3")
        .Span(0.0, 100.0),
};
// Type 2 is the Gaussian, so both 30s are amounts, across and down. dblBlurVal belongs to the
// other two blurs and is left out.
const Setting kGallery[] = {{"iBlurType", 2}, {"iBlurQual", 1}, {"dblPar1", 30}, {"dblPar2", 30}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_Blur(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"blur", "directional, radial or shrink-and-grow Gaussian blur", 1, sizeof(P),
                     kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
