/*
 * Registers a free 3 x 3 convolution on the GPU, its nine weights and divisor set one by one in
 * the record.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = MatEffectParams;
// The first index counts rows from next to previous, so a kernel written top-down in memory order
// must have its rows swapped. The defaults, a centre of 1 and a divisor of 1, return the source.
// The divisor is not derived from the weights: nine weights of 1 need fDiv 9 to keep brightness.
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, m00, 0.0, NAN, NAN, "next row, column -1").Span(-10.0, 10.0),
    TESSARO_FX_FLOAT(P, m01, 0.0, NAN, NAN, "next row, centre column").Span(-10.0, 10.0),
    TESSARO_FX_FLOAT(P, m02, 0.0, NAN, NAN, "next row, column +1").Span(-10.0, 10.0),
    TESSARO_FX_FLOAT(P, m10, 0.0, NAN, NAN, "centre row, column -1").Span(-10.0, 10.0),
    TESSARO_FX_FLOAT(P, m11, 1.0, NAN, NAN, "centre").Span(-10.0, 10.0),
    TESSARO_FX_FLOAT(P, m12, 0.0, NAN, NAN, "centre row, column +1").Span(-10.0, 10.0),
    TESSARO_FX_FLOAT(P, m20, 0.0, NAN, NAN, "previous row, column -1").Span(-10.0, 10.0),
    TESSARO_FX_FLOAT(P, m21, 0.0, NAN, NAN, "previous row, centre column").Span(-10.0, 10.0),
    TESSARO_FX_FLOAT(P, m22, 0.0, NAN, NAN, "previous row, column +1").Span(-10.0, 10.0),
    TESSARO_FX_FLOAT(P, fDiv, 1.0, NAN, NAN, "divisor of the weighted sum; 0 counts as 1").Span(-100.0, 100.0),
};
// Emboss.
const Setting kGallery[] = {{"m00", -2.0}, {"m01", -1.0}, {"m02", 0.0}, {"m10", -1.0}, {"m11", 1.0},
                            {"m12", 1.0},  {"m20", 0.0},  {"m21", 1.0}, {"m22", 2.0}, {"fDiv", 1.0}};

// A single source is read, so s needs just its first element.
int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_MatEffect(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"mateffect", "3 x 3 convolution kernel with a divisor", 1, sizeof(P), kFields, Run,
                     kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
