#include "tools/fx/EffectTable.h"

#include <cstdint>

namespace tessaro::fx {
namespace {

// The invert entry point takes a plain int; the table gives it a one-field record.
struct InvertRecord {
    std::int32_t invert;
};

const Field kFields[] = {
    TESSARO_FX_INT(InvertRecord, invert, 1, 0, 1, "nonzero inverts the colour channels"),
};
const Setting kGallery[] = {{"invert", 1}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    // The entry point has no record to pass a null one to.
    if (!r) return -1;
    return e.GPU_Invert(s[0], f, d, static_cast<InvertRecord*>(r)->invert);
}

const Effect kEffect{"invert", "inverts the colour channels, alpha kept", 1, sizeof(InvertRecord),
                     kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
