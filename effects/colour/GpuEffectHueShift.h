#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/HueShiftParams.h"

namespace tessaro {

// Rotates colours about the grey axis, scales their saturation and offsets them, with the split
// preview.
class GpuEffectHueShift : public GpuEffectBase {
public:
    GpuEffectHueShift();

private:
    HueShiftParams params{};
};

}  // namespace tessaro
