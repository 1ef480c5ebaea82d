/*
 * Registers a grey dot screen that runs on GPU buffers only. The record holds angle, dot size and
 * threshold twice, the second set for the first field, so interlaced output stays uniform only
 * when both sets agree.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = HalfToneParams;
// The i-prefixed values are floats. A dot size of 0 still has a period, because the period follows
// iDotSize + 1: 4 gives 5 and 6 gives 7.
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, iAngle, 0.0, NAN, NAN, "screen angle, degrees").Span(0.0, 360.0),
    TESSARO_FX_FLOAT(P, iDotSize, 6.0, NAN, NAN, "dot size; the pattern period grows with iDotSize + 1")
        .Span(0.0, 50.0),
    TESSARO_FX_FLOAT(P, iThreshold, 0.0, 0.0, 1.0, "0 gives the plain luma picture; below 1"),
    TESSARO_FX_FLOAT(P, iAngleField1, 0.0, NAN, NAN, "screen angle of the first field").Span(0.0, 360.0),
    TESSARO_FX_FLOAT(P, iDotSizeField1, 6.0, NAN, NAN, "dot size of the first field").Span(0.0, 50.0),
    TESSARO_FX_FLOAT(P, iThresholdField1, 0.0, 0.0, 1.0, "threshold of the first field"),
};
// Each value is written for both sets, and the threshold is raised from 0, which would give plain
// luma without dots.
const Setting kGallery[] = {{"iAngle", 45.0},       {"iDotSize", 4.0},       {"iThreshold", 0.5},
                            {"iAngleField1", 45.0}, {"iDotSizeField1", 4.0}, {"iThresholdField1", 0.5}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_HalfTone(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"halftone", "grey halftone dot screen", 1, sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
