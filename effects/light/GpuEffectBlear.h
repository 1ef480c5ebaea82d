#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/BlearParams.h"

namespace tessaro {

// Blurs the picture inside a soft-edged ellipse, or outside it; opaque.
class GpuEffectBlear : public GpuEffectBase {
public:
    GpuEffectBlear();

private:
    BlearParams params{};
};

}  // namespace tessaro
