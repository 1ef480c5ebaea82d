#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/FishEyeParams.h"

namespace tessaro {

// A barrel (fish-eye) or pincushion lens about the middle of the frame or of each field; opaque.
class GpuEffectFishEye : public GpuEffectBase {
public:
    GpuEffectFishEye();

    int SetParams(const void* params) override;
    int Render() override;

private:
    FishEyeParams params{};
};

}  // namespace tessaro
