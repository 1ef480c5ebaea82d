#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/SwapXYParams.h"

namespace tessaro {

// Horizontal and vertical mirroring, each field within its own half.
class GpuEffectSwapXY : public GpuEffectBase {
public:
    GpuEffectSwapXY();

private:
    void SetExtraUniforms(int field) override;

    SwapXYParams params{};
};

}  // namespace tessaro
