#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/VignetteParams.h"

namespace tessaro {

// Tints the picture outside a soft-edged ellipse; the normal mode puts the ellipse in alpha.
class GpuEffectVignette : public GpuEffectBase {
public:
    GpuEffectVignette();

private:
    VignetteParams params{};
};

}  // namespace tessaro
