/*
 * Offers the engine's GPU_SwapXY as the effect `swapxy`, with one flag per axis; both flags
 * together turn the picture by 180 degrees.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = SwapXYParams;
const Field kFields[] = {
    TESSARO_FX_INT(P, iSwapX, 0, 0, 1, "nonzero mirrors left and right"),
    TESSARO_FX_INT(P, iSwapY, 0, 0, 1, "nonzero mirrors top and bottom"),
};
const Setting kGallery[] = {{"iSwapX", 1}};

// The record behind r must be a SwapXYParams, as the void pointer carries no type to check.
int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_SwapXY(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"swapxy", "mirrors the picture horizontally and/or vertically", 1, sizeof(P), kFields,
                     Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
