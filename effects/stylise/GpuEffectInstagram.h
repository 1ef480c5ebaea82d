#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/InstagramParams.h"

namespace tessaro {

// One of 33 fixed photo looks over the whole picture, made opaque.
class GpuEffectInstagram : public GpuEffectBase {
public:
    GpuEffectInstagram();
    int Render() override { return RenderWholeTarget(); }

private:
    void SetExtraUniforms(int field) override;

    InstagramParams params{};
};

}  // namespace tessaro
