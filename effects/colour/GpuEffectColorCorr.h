#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/ColorCorrectionParams.h"

namespace tessaro {

// A constant offset per colour channel, with the split preview.
class GpuEffectColorCorr : public GpuEffectBase {
public:
    GpuEffectColorCorr();

private:
    ColorCorrectionParams params{};
};

}  // namespace tessaro
