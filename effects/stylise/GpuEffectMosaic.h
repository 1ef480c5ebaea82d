#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/MosaicParams.h"

namespace tessaro {

// Rectangular cells of one source texel each.
class GpuEffectMosaic : public GpuEffectBase {
public:
    GpuEffectMosaic();

private:
    void SetExtraUniforms(int field) override;

    MosaicParams params{1.0f, 1.0f};
};

}  // namespace tessaro
