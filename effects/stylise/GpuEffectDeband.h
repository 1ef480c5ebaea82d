#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/DebandParams.h"

namespace tessaro {

// A position- and time-dependent dither against banding, over the whole picture, made opaque.
class GpuEffectDeband : public GpuEffectBase {
public:
    GpuEffectDeband();
    int Render() override { return RenderWholeTarget(); }

private:
    void SetExtraUniforms(int field) override;

    DebandParams params{};
};

}  // namespace tessaro
