/*
 * Registers a GPU mosaic that shows one source texel per cell, with the cell count set by fMinVal
 * alone.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = MosaicParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fMinVal, 1.0, NAN, NAN, "3 * fMinVal + 5 cells down the picture").Span(0.0, 100.0),
    TESSARO_FX_FLOAT(P, fMaxVal, 1.0, NAN, NAN, "no effect").Span(0.0, 1.0),
};
// Five gives 3 * 5 + 5 = 20 cells down, each 54 lines high in a 1080-line picture. Larger values
// therefore make smaller cells.
const Setting kGallery[] = {{"fMinVal", 5.0}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_Mosaic(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"mosaic", "rectangular cells of one source texel each", 1, sizeof(P), kFields, Run,
                     kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
