/*
 * Registers a plain 1:1 copy in the same form as a real effect, with a GPU and a pixel-memory
 * runner.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = GeomParams;
const Field kFields[] = {
    TESSARO_FX_DOUBLE(P, dblProgress, 0.0, 0.0, 1.0, "transition progress; the copy does not depend on it"),
};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_GeomARGB(s[0], f, d, static_cast<P*>(r));
}

int RunImg(CTessaroEngine& e, unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, void* r) {
    return e.Img_GeomARGB(s, sp, f, d, dp, static_cast<P*>(r));
}

// The empty braces hold the gallery's place, so that RunImg still lands in the slot after it.
const Effect kEffect{"geom", "copies the source 1:1 in its own shape", 1, sizeof(P), kFields, Run, {}, RunImg};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
