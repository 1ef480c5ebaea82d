#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/HalfToneParams.h"

namespace tessaro {

// A grey halftone dot screen, with a screen of its own for the first field.
class GpuEffectHalfTone : public GpuEffectBase {
public:
    GpuEffectHalfTone();

private:
    void SetExtraUniforms(int field) override;

    HalfToneParams params{};
};

}  // namespace tessaro
