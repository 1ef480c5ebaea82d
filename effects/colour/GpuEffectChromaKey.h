#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/ChromaKeyParams.h"

namespace tessaro {

// Alpha from the weighted HSV distance to a key colour, optionally blurred; an optional second
// pass cleans the semi-transparent edge (spill suppression, alpha hardening).
class GpuEffectChromaKey : public GpuEffectBase {
public:
    GpuEffectChromaKey();
    int Render() override;

private:
    void SetExtraUniforms(int field) override;

    ChromaKeyParams params{};
};

}  // namespace tessaro
