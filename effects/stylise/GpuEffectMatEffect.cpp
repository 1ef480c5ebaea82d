#include "effects/stylise/GpuEffectMatEffect.h"

#include <cmath>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

enum : std::size_t { kWeights = 1, kDiv = 10 };
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    ComputedUniform("m00"), ComputedUniform("m01"), ComputedUniform("m02"),
    ComputedUniform("m10"), ComputedUniform("m11"), ComputedUniform("m12"),
    ComputedUniform("m20"), ComputedUniform("m21"), ComputedUniform("m22"),
    ComputedUniform("fDiv"),
};
const EffectDesc kDesc{.fragmentId = 283, .vertexId = 284, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectMatEffect::GpuEffectMatEffect() : GpuEffectBase(kDesc, &params, sizeof params) {}

// A weight that is not a finite number counts as 0; a divisor of 0, or one that is not a finite
// number, counts as 1.
void GpuEffectMatEffect::SetExtraUniforms(int) {
    const float weights[9] = {params.m00, params.m01, params.m02, params.m10, params.m11,
                              params.m12, params.m20, params.m21, params.m22};
    for (std::size_t i = 0; i < 9; ++i) {
        SetFloat(kWeights + i, std::isfinite(weights[i]) ? weights[i] : 0.0f);
    }
    const float div = params.fDiv;
    SetFloat(kDiv, div != 0.0f && std::isfinite(div) ? div : 1.0f);
}

TESSARO_REGISTER_EFFECT(kEffectMatEffect, GpuEffectMatEffect)

}  // namespace tessaro
