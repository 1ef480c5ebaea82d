#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/PerspectiveParams.h"

namespace tessaro {

// Picture in picture: the source rotated, shifted and scaled in space and seen through a
// perspective camera, blended with its alpha over transparent black or over a second picture.
// The placement lives in the projection matrix; the vertex stage only stretches the quad.
class GpuEffectPip : public GpuEffectBase {
public:
    GpuEffectPip();

    int SetParams(const void* params) override;
    int Render() override;
    int RenderSecond() override;
    int ClearTarget() override;

protected:
    void SetExtraUniforms(int field) override;

private:
    bool IsNeutral() const;

    PerspectiveParams params{};
};

}  // namespace tessaro
