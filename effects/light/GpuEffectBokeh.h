#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/BokehParams.h"

namespace tessaro {

// A lens-style defocus in which bright spots bloom into discs; opaque.
class GpuEffectBokeh : public GpuEffectBase {
public:
    GpuEffectBokeh();

private:
    int DrawPasses() override;
    void SetExtraUniforms(int field) override;

    BokehParams params{1.0f, 1.0f};
};

}  // namespace tessaro
