/*
 * Registers a GPU colour adjustment about the grey axis, with an optional split that leaves one
 * side of the picture as source for comparison.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = HueShiftParams;
// Neutral values are 0 for fShift but 1 for fLuma and fSaturation. An fLuma of 1.2 adds 0.2 to
// each channel; an fSaturation of 1.2 moves a channel 0.20 from grey out to 0.24.
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fShift, 0.0, NAN, NAN, "hue rotation in turns, 1 = 360 degrees").Span(0.0, 1.0),
    TESSARO_FX_FLOAT(P, fLuma, 1.0, NAN, NAN, "lightness; fLuma - 1 is added to every channel").Span(0.0, 2.0),
    TESSARO_FX_FLOAT(P, fSaturation, 1.0, NAN, NAN, "factor on the distance from grey").Span(0.0, 4.0),
    TESSARO_FX_INT(P, isToCropEfx, 0, 0, 2, "split preview: 1 source right of the split, 2 source left, else shifted everywhere"),
    TESSARO_FX_FLOAT(P, iCropPosX, 0.5, 0.0, 1.0, "split position, fraction of the width"),
};
// A shift of 0.15 turn is 54 degrees.
const Setting kGallery[] = {{"fShift", 0.15}, {"fSaturation", 1.2}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_HueShift(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"hueshift", "hue rotation, saturation and lightness about the grey axis", 1,
                     sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
