/*
 * Registers a lens distortion that one number moves between pincushion and fish-eye, on a GPU and
 * a pixel-memory route. The record also carries a time, which does not alter the picture.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = FishEyeParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fAmount, 39.0, NAN, NAN,
                     "lens: 39 none, above fish-eye (strongest at 103.9), below pincushion").Span(0.0, 104.0),
    TESSARO_FX_DOUBLE(P, dblTime, 0.0, NAN, NAN, "time in milliseconds; the picture does not depend on it")
        .Time(TimeUnit::Milliseconds).Span(0.0, 3600000.0),
};
// The neutral lens is 39, not 0 or the middle of the span: 90 lies 51 above it and bulges, while
// 20 would lie 19 below and pinch.
const Setting kGallery[] = {{"fAmount", 90.0}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_FishEyeARGB(s[0], f, d, static_cast<P*>(r));
}

int RunImg(CTessaroEngine& e, unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, void* r) {
    return e.Img_FishEyeARGB(s, sp, f, d, dp, static_cast<P*>(r));
}

const Effect kEffect{"fisheye", "fish-eye or pincushion lens, opaque", 1, sizeof(P), kFields, Run,
                     kGallery, RunImg};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
