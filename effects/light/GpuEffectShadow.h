#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/ShadowParams.h"

namespace tessaro {

// A coloured drop shadow cast by the picture's alpha, under the picture premultiplied by it.
class GpuEffectShadow : public GpuEffectBase {
public:
    GpuEffectShadow();

private:
    ShadowParams params{};
};

}  // namespace tessaro
