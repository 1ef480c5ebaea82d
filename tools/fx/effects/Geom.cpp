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

const Effect kEffect{"geom", "copies the source 1:1 in its own shape", 1, sizeof(P), kFields, Run, {}};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
