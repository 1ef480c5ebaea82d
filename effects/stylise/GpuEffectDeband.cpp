#include "effects/stylise/GpuEffectDeband.h"

#include <cmath>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

enum : std::size_t { kAmount, kTime, kDimX, kDimY };
const Uniform kUniforms[] = {
    ComputedUniform("iAmount"),
    ComputedUniform("curTime"),
    ComputedUniform("iDimX"),
    ComputedUniform("iDimY"),
};
const EffectDesc kDesc{.fragmentId = 251, .vertexId = 250, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectDeband::GpuEffectDeband() : GpuEffectBase(kDesc, &params, sizeof params) {}

// An amount that is not a finite number adds no dither; a time whose dither phase would not be
// a finite number counts as 0.
void GpuEffectDeband::SetExtraUniforms(int) {
    const float amount = std::isfinite(params.fAmount) ? std::trunc(params.fAmount) : 0.0f;
    const auto time = static_cast<float>(params.dblCurTime);
    const bool finite = std::isfinite(171.0f * (0.05f * time)) && std::isfinite(231.0f * (0.05f * time));
    SetFloat(kAmount, amount);
    SetFloat(kTime, finite ? time : 0.0f);
    SetFloat(kDimX, static_cast<float>(output.iGpuWidth));
    SetFloat(kDimY, static_cast<float>(output.iGpuHeight));
}

TESSARO_REGISTER_EFFECT(kEffectDeband, GpuEffectDeband)

}  // namespace tessaro
