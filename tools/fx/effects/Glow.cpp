/*
 * Registers a blur-based glow, reachable through GPU buffers or pixel memory with the same
 * three-value record. Radius sets the blur, intensity its strength, and blend decides how much of
 * it reaches the result.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = GlowParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, radius, 1.0, 0.0, NAN, "blur radius; sigma is 9 * radius / 51 texels").Span(0.0, 100.0),
    TESSARO_FX_FLOAT(P, intensity, 127.0, 0.0, 255.0, "glow strength, 127 in the middle"),
    TESSARO_FX_FLOAT(P, blend, 0.0, 0.0, 100.0, "percent of the glow in the result; 0 is the source"),
};
// Radius 40 gives a sigma of 9 * 40 / 51, about 7.1 texels. Blend is needed as well: at its
// default of 0 the other two values change nothing.
const Setting kGallery[] = {{"radius", 40.0}, {"intensity", 255.0}, {"blend", 100.0}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_GlowARGB(s[0], f, d, static_cast<P*>(r));
}

int RunImg(CTessaroEngine& e, unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, void* r) {
    return e.Img_GlowARGB(s, sp, f, d, dp, static_cast<P*>(r));
}

const Effect kEffect{"glow", "soft glow: a Gaussian blur added back onto the picture, made opaque", 1,
                     sizeof(P), kFields, Run, kGallery, RunImg};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
