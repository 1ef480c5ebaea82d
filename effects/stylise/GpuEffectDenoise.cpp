#include "effects/stylise/GpuEffectDenoise.h"

#include <cmath>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

enum : std::size_t { kAmount, kTime, kDimX, kDimY };
const Uniform kUniforms[] = {
    ComputedUniform("iAmount"),
    ComputedUniform("curTime"),  // the shader has none
    ComputedUniform("iDimX"),
    ComputedUniform("iDimY"),
};
const EffectDesc kDesc{.fragmentId = 252, .vertexId = 253, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectDenoise::GpuEffectDenoise() : GpuEffectBase(kDesc, &params, sizeof params) {}

// A strength that is not a finite number leaves the picture unfiltered.
void GpuEffectDenoise::SetExtraUniforms(int) {
    SetFloat(kAmount, std::isfinite(params.fAmount) ? params.fAmount : 0.0f);
    SetFloat(kTime, static_cast<float>(params.dblCurTime));
    SetFloat(kDimX, static_cast<float>(output.iGpuWidth));
    SetFloat(kDimY, static_cast<float>(output.iGpuHeight));
}

TESSARO_REGISTER_EFFECT(kEffectDenoise, GpuEffectDenoise)

}  // namespace tessaro
