#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/MatEffectParams.h"

namespace tessaro {

// A host-supplied 3 x 3 convolution kernel and divisor.
class GpuEffectMatEffect : public GpuEffectBase {
public:
    GpuEffectMatEffect();

private:
    void SetExtraUniforms(int field) override;

    MatEffectParams params{3.0f, 3.0f, 1.0f, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

}  // namespace tessaro
