/*
 * Registers a dither against banding for GPU buffers and for pixel memory, both driven by one
 * DebandParams. The pattern depends on the time field, so repeating a frame exactly needs the same
 * dblCurTime as well as the same amount.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = DebandParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fAmount, 0.0, 0.0, NAN, "dither amplitude in 8-bit steps, whole numbers").Span(0.0, 16.0),
    TESSARO_FX_DOUBLE(P, dblCurTime, 0.0, NAN, NAN, "time in milliseconds; the dither pattern moves with it")
        .Time(TimeUnit::Milliseconds).Span(0.0, 3600000.0),
};
// Six 8-bit steps are 6 / 255, about 0.024 of full range; the default amplitude is 0.
const Setting kGallery[] = {{"fAmount", 6.0}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_DebandARGB(s[0], f, d, static_cast<P*>(r));
}

int RunImg(CTessaroEngine& e, unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, void* r) {
    return e.Img_DebandARGB(s, sp, f, d, dp, static_cast<P*>(r));
}

const Effect kEffect{"deband", "position- and time-dependent dither against banding, alpha made opaque", 1,
                     sizeof(P), kFields, Run, kGallery, RunImg};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
