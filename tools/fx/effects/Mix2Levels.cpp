#include "tools/fx/EffectTable.h"

#include <cstdint>

namespace tessaro::fx {
namespace {

// The transition entry point takes its progress and style as plain arguments; the table gives
// them a two-field record.
struct ConstMixRecord {
    float fAlphaConst;
    std::int32_t iMode;
};

const Field kFields[] = {
    TESSARO_FX_FLOAT(ConstMixRecord, fAlphaConst, 0.0, 0.0, 1.0, "progress: 0 first source, 1 second"),
    TESSARO_FX_INT(ConstMixRecord, iMode, 0, 0, 16,
                   "0 cross-fade, 1-2 additive, 3 dip to white, 4 dip to black, 5 flash, 6 blur "
                   "dissolve, 7-8 zoom in/out, 9-12 shift left/right/up/down, 13-16 diagonals"),
};
const Setting kGallery[] = {{"fAlphaConst", 0.4}, {"iMode", 7}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    // The entry point has no record to pass a null one to.
    if (!r) return -1;
    const auto* rec = static_cast<ConstMixRecord*>(r);
    return e.GPU_ConstMixARGB(s[0], s[1], f, d, rec->fAlphaConst, rec->iMode);
}

const Effect kEffect{"constmix", "two-picture transition in seventeen styles", 2,
                     sizeof(ConstMixRecord), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
