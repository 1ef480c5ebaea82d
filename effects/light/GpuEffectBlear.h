#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/BlearParams.h"

namespace tessaro {

// Blurs the picture inside a soft-edged ellipse, or outside it; opaque.
class GpuEffectBlear : public GpuEffectBase {
public:
    GpuEffectBlear();
    // Every read of the spiral lands on level 0 at one texel per pixel.
    int Render() override { return RenderLevelZero(false); }

private:
    BlearParams params{};
};

}  // namespace tessaro
