/*
 * Declares the bordercrop effect, where two sets of margins share one record: the fDimBord fields
 * size the coloured border and the fCrop fields cut the picture. Both are fractions of the width
 * or height, so the same settings suit different picture sizes. Run forwards the record and a
 * single source to the engine.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = BorderCropParams;
// The vertical pairs run in opposite directions: fDimBordY is the band at the last rows and
// fDimBordY2 the one at the first, while fCropY1 cuts at low t and fCropY2 at high t.
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fDimBordX, 0.0, 0.0, 1.0, "left band, fraction of the width"),
    TESSARO_FX_FLOAT(P, fDimBordY, 0.0, 0.0, 1.0, "band at high t (last rows), fraction of the height"),
    TESSARO_FX_FLOAT(P, fDimBordX2, 0.0, 0.0, 1.0, "right band"),
    TESSARO_FX_FLOAT(P, fDimBordY2, 0.0, 0.0, 1.0, "band at low t (first rows)"),
    TESSARO_FX_BYTE(P, ucBordColR, 0, 0, 255, "border colour, byte 0 of the pixels"),
    TESSARO_FX_BYTE(P, ucBordColG, 0, 0, 255, "border colour, byte 1"),
    TESSARO_FX_BYTE(P, ucBordColB, 0, 0, 255, "border colour, byte 2"),
    TESSARO_FX_FLOAT(P, fBordMode, 0.0, 0.0, 3.0, "0, 1 solid; 2 faded; 3 feathered"),
    TESSARO_FX_FLOAT(P, fBordAlpha, 1.0, 0.0, 1.0, "alpha of the border colour"),
    TESSARO_FX_FLOAT(P, fCropX1, 0.0, 0.0, 1.0, "cut at the left, fraction of the width"),
    TESSARO_FX_FLOAT(P, fCropY1, 0.0, 0.0, 1.0, "cut at low t, fraction of the height"),
    TESSARO_FX_FLOAT(P, fCropX2, 0.0, 0.0, 1.0, "cut at the right"),
    TESSARO_FX_FLOAT(P, fCropY2, 0.0, 0.0, 1.0, "cut at high t"),
};
// With equal margins the order of the vertical pairs makes no difference; across a width of 1000
// pixels, 0.05 is 50 pixels. Mode 2 selects the faded border.
const Setting kGallery[] = {{"fDimBordX", 0.05},  {"fDimBordY", 0.05},  {"fDimBordX2", 0.05},
                            {"fDimBordY2", 0.05}, {"ucBordColR", 40},   {"ucBordColG", 200},
                            {"ucBordColB", 240},  {"fBordMode", 2},     {"fCropX1", 0.05},
                            {"fCropY1", 0.05},    {"fCropX2", 0.05},    {"fCropY2", 0.05}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_BorderCropARGB(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"bordercrop", "transparent margins with a solid, fading or feathered border", 1,
                     sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
