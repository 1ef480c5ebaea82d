#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/GlowParams.h"

namespace tessaro {

// A soft glow: a separable Gaussian blur added onto a weighted copy of the picture, mixed with the
// picture and made opaque. Five draws in four passes between the two targets.
class GpuEffectGlow : public GpuEffectBase {
public:
    GpuEffectGlow();
    int Render() override;

private:
    void Draw(int step, float sigma) const;

    GlowParams params{1.0f, 1.0f, 1.0f};
};

}  // namespace tessaro
