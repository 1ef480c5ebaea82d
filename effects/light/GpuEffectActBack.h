#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/ActBackParams.h"

namespace tessaro {

// Nineteen procedural backgrounds animated by the record's time; some of them texture or tint
// themselves with the source picture.
class GpuEffectActBack : public GpuEffectBase {
public:
    GpuEffectActBack();
    int SetParams(const void* record) override;
    int Render() override;

private:
    void SetExtraUniforms(int field) override;

    ActBackParams params{};
};

}  // namespace tessaro
