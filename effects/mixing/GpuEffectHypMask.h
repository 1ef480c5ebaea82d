#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/HypMaskParams.h"

namespace tessaro {

// A moving threshold matte: the progress sweeps a level through the mask's alpha; the picture
// becomes opaque where the mask is above it, with a soft band.
class GpuEffectHypMask : public GpuEffectBase {
public:
    GpuEffectHypMask();
    int Init() override;
    int Render() override;

private:
    HypMaskParams params{};
};

}  // namespace tessaro
