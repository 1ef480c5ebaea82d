/*
 * Connects the blear parameters to the engine's spot blur. The centre, radius and aspect fields
 * shape the ellipse, fBlend sets the strength and iReverse the side of the edge that is blurred;
 * Run hands them over as one record.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = BlearParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fSoftness, 0.2, NAN, NAN, "soft band inside the edge, units of fRadius; 0 hard")
        .Span(0.0, 1.0),
    TESSARO_FX_FLOAT(P, fBlend, 0.0, NAN, NAN, "blur strength: radius 0.08 * fBlend, texture units").Span(0.0, 10.0),
    TESSARO_FX_FLOAT(P, fCenterX, 0.0, NAN, NAN, "centre offset from the middle, picture widths").Span(-1.0, 1.0),
    TESSARO_FX_FLOAT(P, fCenterY, 0.0, NAN, NAN, "centre offset from the middle, picture heights").Span(-1.0, 1.0),
    TESSARO_FX_FLOAT(P, fRadius, 0.3, NAN, NAN, "radius of the ellipse").Span(0.0, 2.0),
    TESSARO_FX_FLOAT(P, fAspect, 16.0 / 9.0, NAN, NAN, "display aspect of the picture").Span(0.0, 4.0),
    TESSARO_FX_INT(P, iReverse, 0, NAN, NAN, "0 blurs inside the ellipse, other values outside").Span(0.0, 1.0),
};
// The blur radius is 0.08 * 0.4 = 0.032 in texture units, applied outside the ellipse. The default
// fBlend of 0 would give a radius of 0. With fRadius 0.3 and fSoftness 0.2 left at their defaults,
// the soft band is 0.06 wide.
const Setting kGallery[] = {{"fBlend", 0.4}, {"iReverse", 1}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_Blear(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"blear", "spot blur inside or outside a soft ellipse", 1, sizeof(P), kFields,
                     Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
