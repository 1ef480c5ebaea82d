#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/LumaKeyParams.h"

namespace tessaro {

// Keys on luma: a soft threshold becomes the alpha and scales the colour; a third mode brightens.
class GpuEffectLumaKey : public GpuEffectBase {
public:
    GpuEffectLumaKey();

private:
    LumaKeyParams params{};
};

}  // namespace tessaro
