/*
 * Offers one GPU call that crops, places, scales, converts 4:2:2 YUV and turns fields into frames.
 * The field table describes a ConvertAndScaleParams in raw memory, and Run passes that memory on
 * with the single source. The groups of fields depend on each other: crop and destination
 * rectangle count only when iDstWidth and iDstHeight are both above 0.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = ConvertAndScaleParams;
const Field kFields[] = {
    TESSARO_FX_INT(P, iSrcWidth, 0, 0, NAN, "source width, the reference of the horizontal crop").Span(0.0, 16384.0),
    TESSARO_FX_INT(P, iSrcHeight, 0, 0, NAN, "source height, the reference of the vertical crop").Span(0.0, 16384.0),
    TESSARO_FX_INT(P, iCropX0, 0, NAN, NAN, "crop left, pixels").Span(0.0, 16384.0),
    TESSARO_FX_INT(P, iCropX1, 0, NAN, NAN, "crop right, pixels").Span(0.0, 16384.0),
    TESSARO_FX_INT(P, iCropY0, 0, NAN, NAN, "crop first line").Span(0.0, 16384.0),
    TESSARO_FX_INT(P, iCropY1, 0, NAN, NAN, "crop end line").Span(0.0, 16384.0),
    TESSARO_FX_INT(P, isEvenRows, 0, 0, 1, "round the crop lines down to even values"),
    TESSARO_FX_INT(P, iFourCC, 0, NAN, NAN, "0x59565955 UYVY, 0x32595559 YUY2, 0x55595659 YVYU; else 4-byte pixels")
        .Span(0.0, 4294967295.0).Packed(),
    TESSARO_FX_INT(P, isToClearAlpha, 0, 0, 1, "output alpha 1"),
    TESSARO_FX_INT(P, iDstWidth, 0, 0, NAN, "with iDstHeight above 0: crop and rectangle apply").Span(0.0, 16384.0),
    TESSARO_FX_INT(P, iDstHeight, 0, 0, NAN, "see iDstWidth").Span(0.0, 16384.0),
    TESSARO_FX_INT(P, iDstX0, 0, NAN, NAN, "destination rectangle left, target pixels").Span(0.0, 16384.0),
    TESSARO_FX_INT(P, iDstX1, 0, NAN, NAN, "destination rectangle right").Span(0.0, 16384.0),
    TESSARO_FX_INT(P, iDstY0, 0, NAN, NAN, "destination rectangle bottom row (first memory row is 0)")
        .Span(0.0, 16384.0),
    TESSARO_FX_INT(P, iDstY1, 0, NAN, NAN, "destination rectangle top").Span(0.0, 16384.0),
    TESSARO_FX_INT(P, iDeinterlaceOnField, 0, 0, 2, "0 fields kept, 1 frame from field 1, 2 from field 2"),
};
// Both sizes stay at 0 here, so the sample shows deinterlacing from field 1 with opaque output and
// no crop or placement.
const Setting kGallery[] = {{"iDeinterlaceOnField", 1}, {"isToClearAlpha", 1}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_ConvertAndScale(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"convandscale", "crop, place and scale; 4:2:2 YUV to RGB; field to frame", 1,
                     sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
