#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/DenoiseParams.h"

namespace tessaro {

// Edge-preserving smoothing over the whole picture, made opaque.
class GpuEffectDenoise : public GpuEffectBase {
public:
    GpuEffectDenoise();
    int Render() override { return RenderWholeTarget(); }

private:
    void SetExtraUniforms(int field) override;

    DenoiseParams params{};
};

}  // namespace tessaro
