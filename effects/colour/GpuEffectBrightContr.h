#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/BrightContrParams.h"

namespace tessaro {

// Gain against a white level, brightness, contrast about mid-grey, black level and per-channel
// levels, with the split preview.
class GpuEffectBrightContr : public GpuEffectBase {
public:
    GpuEffectBrightContr();

private:
    BrightContrParams params{};
};

}  // namespace tessaro
