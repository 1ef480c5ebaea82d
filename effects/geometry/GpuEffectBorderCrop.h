#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/BorderCropParams.h"

namespace tessaro {

// Transparent margins and a solid, fading or feathered border inside them.
class GpuEffectBorderCrop : public GpuEffectBase {
public:
    GpuEffectBorderCrop();
    int SetParams(const void* params) override;

private:
    void SetExtraUniforms(int field) override;

    BorderCropParams params{};
};

}  // namespace tessaro
