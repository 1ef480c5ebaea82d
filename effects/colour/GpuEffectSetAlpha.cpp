#include "effects/colour/GpuEffectSetAlpha.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = SetAlphaParams;
const Uniform kUniforms[] = {
    FloatUniform("fAlphaVal", offsetof(P, fAlphaVal)),
    SelectorUniform("fCurFrame"),
};
const EffectDesc kDesc{.fragmentId = 262, .vertexId = 261, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectSetAlpha::GpuEffectSetAlpha() : GpuEffectBase(kDesc, &params, sizeof params) {}

// The second field takes its own factor, so that a fade advances between the fields of a frame.
void GpuEffectSetAlpha::SetExtraUniforms(int field) {
    if (field == 2) glUniform1f(Location(0), params.fAlphaValField2);
}

TESSARO_REGISTER_EFFECT(kEffectSetAlpha, GpuEffectSetAlpha)

}  // namespace tessaro
