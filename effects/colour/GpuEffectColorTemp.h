#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/ColorTempParams.h"

namespace tessaro {

// Tints the picture with the light of a black body of a chosen temperature, keeping most of each
// pixel's lightness, with the split preview.
class GpuEffectColorTemp : public GpuEffectBase {
public:
    GpuEffectColorTemp();

private:
    ColorTempParams params{};
};

}  // namespace tessaro
