/*
 * Feeds a whole-picture shader pass with the chosen look, the time and the output size.
 * SetExtraUniforms writes the values as floats through indices into the uniform table.
 */
#include "effects/stylise/GpuEffectInstagram.h"

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

// The enumerators are positions in kUniforms, so both lists must change together.
enum : std::size_t { kType, kTime, kDimX, kDimY };
const Uniform kUniforms[] = {
    ComputedUniform("iType"),
    ComputedUniform("curTime"),
    ComputedUniform("iDimX"),
    ComputedUniform("iDimY"),
};
const EffectDesc kDesc{.fragmentId = 247, .vertexId = 246, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectInstagram::GpuEffectInstagram() : GpuEffectBase(kDesc, &params, sizeof params) {}

void GpuEffectInstagram::SetExtraUniforms(int) {
    SetFloat(kType, static_cast<float>(params.iType));
    SetFloat(kTime, static_cast<float>(params.dblCurTime));
    SetFloat(kDimX, static_cast<float>(output.iGpuWidth));
    SetFloat(kDimY, static_cast<float>(output.iGpuHeight));
}

TESSARO_REGISTER_EFFECT(kEffectInstagram, GpuEffectInstagram)

}  // namespace tessaro
