#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/MaskParams.h"

namespace tessaro {

// Replaces the picture's alpha by the mask's first channel (read upside down), optionally
// softened by a spiral blur and inverted.
class GpuEffectMask : public GpuEffectBase {
public:
    GpuEffectMask();
    int Init() override;
    int Render() override;

private:
    void SetExtraUniforms(int field) override;

    MaskParams params{};
};

}  // namespace tessaro
