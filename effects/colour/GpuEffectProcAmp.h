#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/ProcAmpParams.h"

namespace tessaro {

// Processing amplifier: luma and colour differences scaled and offset, with the split preview.
class GpuEffectProcAmp : public GpuEffectBase {
public:
    GpuEffectProcAmp();

private:
    ProcAmpParams params{};
};

}  // namespace tessaro
