#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = LutParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, ztype, 16.0, 1.0, NAN, "entries per axis of the N x N x N table (second source, N*N x N float texels)"),
};
const Setting kGallery[] = {{"ztype", 16.0}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_Lut(s[0], s[1], f, d, static_cast<P*>(r));
}

const Effect kEffect{"lut", "3-D colour look-up table given as a second source", 2, sizeof(P),
                     kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
