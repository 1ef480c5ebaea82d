#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/BeautyParams.h"

namespace tessaro {

// Soft focus: a spiral blur overlaid on the sharp picture, mixed in by a strength.
class GpuEffectBeauty : public GpuEffectBase {
public:
    GpuEffectBeauty();
    // Every read of the spiral lands on level 0 at one texel per pixel.
    int Render() override { return RenderLevelZero(false); }

private:
    BeautyParams params{};
};

}  // namespace tessaro
