/*
 * Exposes the bokeh effect through two routes, GPU buffers in Run and plain memory in RunImg, both
 * taking the same kind of parameter record.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = BokehParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, iBokehSize, 1.0, NAN, NAN, "disc size, percent: spiral radius iBokehSize / 100 * 3")
        .Span(0.0, 100.0),
    TESSARO_FX_FLOAT(P, iBokehAmount, 1.0, NAN, NAN, "highlight boost, percent; below 0 counts as 0")
        .Span(0.0, 100.0),
};
const Setting kGallery[] = {{"iBokehSize", 300.0}, {"iBokehAmount", 1.0}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_BokehARGB(s[0], f, d, static_cast<P*>(r));
}

int RunImg(CTessaroEngine& e, unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, void* r) {
    return e.Img_BokehARGB(s, sp, f, d, dp, static_cast<P*>(r));
}

const Effect kEffect{"bokeh", "lens defocus, bright spots bloom into discs", 1, sizeof(P), kFields,
                     Run, kGallery, RunImg};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
