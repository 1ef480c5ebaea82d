/*
 * Gathers the level controls of the brightcontr effect in one record and passes it with one source
 * to the engine. Gain, offset, contrast slope and channel levels are separate fields, and a split
 * position allows a preview on part of the picture.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = BrightContrParams;
// The defaults are neutral: gain 1 / 1 = 1, slope 0 + 1 = 1, black stretch 1 / (1 - 0) = 1 and
// channel offsets 1 - 1 = 0. Note that the channel levels rest at 1 but the brightness and luma
// offsets at 0. A dblBlackLevel of 0.5 stretches by 2.
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, dblColorGain, 1.0, NAN, NAN, "gain numerator").Span(0.0, 4.0),
    TESSARO_FX_FLOAT(P, dblWhiteLevel, 1.0, NAN, NAN, "white level; gain = dblColorGain / dblWhiteLevel")
        .Span(0.0, 4.0),
    TESSARO_FX_FLOAT(P, dblBrightness, 0.0, NAN, NAN, "offset after the gain, 1 = white").Span(-1.0, 1.0),
    TESSARO_FX_FLOAT(P, dblContrast, 0.0, NAN, NAN, "slope about mid-grey is dblContrast + 1").Span(-1.0, 3.0),
    TESSARO_FX_FLOAT(P, dblBlackLevel, 0.0, NAN, NAN, "stretches away from white by 1 / (1 - level)").Span(-1.0, 1.0),
    TESSARO_FX_FLOAT(P, dblLumalevel, 0.0, NAN, NAN, "offset added to all channels at the end").Span(-1.0, 1.0),
    TESSARO_FX_FLOAT(P, dblRlevel, 1.0, NAN, NAN, "red receives dblRlevel - 1").Span(0.0, 2.0),
    TESSARO_FX_FLOAT(P, dblGlevel, 1.0, NAN, NAN, "green receives dblGlevel - 1").Span(0.0, 2.0),
    TESSARO_FX_FLOAT(P, dblBlevel, 1.0, NAN, NAN, "blue receives dblBlevel - 1").Span(0.0, 2.0),
    TESSARO_FX_INT(P, isToCropEfx, 0, 0, 2, "split preview: 0 whole, 1 right of the split, 2 left"),
    TESSARO_FX_FLOAT(P, iCropPosX, 0.5, 0.0, 1.0, "split position, fraction of the width"),
};
// A slope of 0.4 + 1 = 1.4 about mid-grey, with an offset of 5 percent of white.
const Setting kGallery[] = {{"dblContrast", 0.4}, {"dblBrightness", 0.05}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_BrightContrRGB(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"brightcontr", "brightness, contrast, black and per-channel levels", 1,
                     sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
