/*
 * Registers an edge-preserving smoother, with one percentage record shared by the GPU and the
 * pixel-memory route.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = DenoiseParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, fAmount, 0.0, 0.0, 100.0, "strength, percent; 0 is the source"),
};
// The default strength of 0 would show the unsmoothed source, so the sample asks for 80 percent.
const Setting kGallery[] = {{"fAmount", 80.0}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_DenoiseARGB(s[0], f, d, static_cast<P*>(r));
}

int RunImg(CTessaroEngine& e, unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, void* r) {
    return e.Img_DenoiseARGB(s, sp, f, d, dp, static_cast<P*>(r));
}

const Effect kEffect{"denoise", "edge-preserving smoothing, alpha made opaque", 1, sizeof(P), kFields, Run,
                     kGallery, RunImg};
// Statics in one file initialise from top to bottom, so this line has to stay below kEffect.
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
