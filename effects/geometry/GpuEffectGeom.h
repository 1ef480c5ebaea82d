#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/GeomParams.h"

namespace tessaro {

// Copies the source 1:1 into the destination's target, whatever the record holds.
class GpuEffectGeom : public GpuEffectBase {
public:
    GpuEffectGeom();
    int Render() override;

private:
    void SetExtraUniforms(int field) override;

    GeomParams params{};
};

}  // namespace tessaro
