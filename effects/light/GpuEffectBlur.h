#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/BlurParams.h"

namespace tessaro {

// Directional, radial and Gaussian blurs and a plain copy. The Gaussian shrinks the picture
// (sampling a mirrored tile grid), blurs it, grows it back and smooths it, ping-ponging between
// the two targets; the vertex shader scales the quad for the shrink and the grow.
class GpuEffectBlur : public GpuEffectBase {
public:
    GpuEffectBlur();
    int SetParams(const void* record) override;
    int Render() override;

private:
    void SetExtraUniforms(int field) override;
    // tileGrid: the shrink's grid of mirrored tiles, whose reads wrap by repeating.
    void SetPass(float type, float scaleX, float scaleY, bool tileGrid = false);
    void SetTaps(int n);

    BlurParams params{};
};

}  // namespace tessaro
