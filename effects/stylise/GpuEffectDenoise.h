#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/DenoiseParams.h"

namespace tessaro {

// Edge-preserving smoothing over the whole picture, made opaque. Its reads carry a bias that
// holds them on level 0, where the magnification filter takes single texels.
class GpuEffectDenoise : public GpuEffectBase {
public:
    GpuEffectDenoise();
    int Render() override { return RenderLevelZero(true); }

private:
    void SetExtraUniforms(int field) override;

    DenoiseParams params{};
};

}  // namespace tessaro
