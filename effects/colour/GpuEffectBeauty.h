#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/BeautyParams.h"

namespace tessaro {

// Soft focus: a spiral blur overlaid on the sharp picture, mixed in by a strength.
class GpuEffectBeauty : public GpuEffectBase {
public:
    GpuEffectBeauty();

private:
    BeautyParams params{};
};

}  // namespace tessaro
