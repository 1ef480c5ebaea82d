#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

// The record's one field, the 64-bit progress, changes nothing in the picture, so the table has
// no field for it and runs the copy with a zero record.
using P = GeomParams;

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_GeomARGB(s[0], f, d, static_cast<P*>(r));
}

int RunImg(CTessaroEngine& e, unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, void* r) {
    return e.Img_GeomARGB(s, sp, f, d, dp, static_cast<P*>(r));
}

const Effect kEffect{"geom", "copies the source 1:1 in its own shape", 1, sizeof(P), {}, Run, {}, RunImg};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
