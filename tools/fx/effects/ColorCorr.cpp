/*
 * Links the colorcorr record, one offset per colour channel plus a split preview, to the engine
 * call that applies it. The fields run blue, green, red.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = ColorCorrectionParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fCrB, 0.0, NAN, NAN, "offset added to blue, 1 = full scale").Span(-1.0, 1.0),
    TESSARO_FX_FLOAT(P, fCrG, 0.0, NAN, NAN, "offset added to green").Span(-1.0, 1.0),
    TESSARO_FX_FLOAT(P, fCrR, 0.0, NAN, NAN, "offset added to red").Span(-1.0, 1.0),
    TESSARO_FX_INT(P, isToCropEfx, 0, 0, 2, "split preview: 0 whole, 1 right of the split, 2 left"),
    TESSARO_FX_FLOAT(P, iCropPosX, 0.5, 0.0, 1.0, "split position, fraction of the width"),
};
// On an 8-bit scale 0.12 adds about 31 of 255 to red and -0.08 takes about 20 from blue, which
// warms the picture; green keeps its default offset of 0.
const Setting kGallery[] = {{"fCrR", 0.12}, {"fCrB", -0.08}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_ColorCorrectionRGB(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"colorcorr", "constant offset per colour channel", 1, sizeof(P), kFields, Run,
                     kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
