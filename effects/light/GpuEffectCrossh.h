#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/CrosshParams.h"

namespace tessaro {

// A pen drawing of diagonal hatch lines by brightness, tinted by hue, with dark edges; opaque.
class GpuEffectCrossh : public GpuEffectBase {
public:
    GpuEffectCrossh();

private:
    void SetExtraUniforms(int field) override;

    CrosshParams params{10.0f, 1.0f};
};

}  // namespace tessaro
