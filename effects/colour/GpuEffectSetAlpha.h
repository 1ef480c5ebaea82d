#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/SetAlphaParams.h"

namespace tessaro {

// Multiplies alpha by a factor; the second field of interlaced material takes its own factor.
class GpuEffectSetAlpha : public GpuEffectBase {
public:
    GpuEffectSetAlpha();

protected:
    void SetExtraUniforms(int field) override;

private:
    SetAlphaParams params{1.0f, 1.0f};
};

}  // namespace tessaro
