#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/AlphaWipeParams.h"

namespace tessaro {

// A wipe between two sources shaped by the alpha of a third picture, with a soft edge; the first
// field may have a progress and softness of its own.
class GpuEffectAlphaWipe : public GpuEffectBase {
public:
    GpuEffectAlphaWipe();
    int Init() override;
    int Render() override;

private:
    void SetExtraUniforms(int field) override;

    AlphaWipeParams params{};
};

}  // namespace tessaro
