/*
 * Binds three record floats and the field selector to the luma key shader.
 */
#include "effects/colour/GpuEffectLumaKey.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = LumaKeyParams;
// Despite its flag-like name, isInvert is read as a float, so an integer field there would be
// misread.
const Uniform kUniforms[] = {
    FloatUniform("fLuma", offsetof(P, fLuma)),
    FloatUniform("softness", offsetof(P, softness)),
    FloatUniform("isInvert", offsetof(P, isInvert)),
    SelectorUniform("fCurFrame"),
};
const EffectDesc kDesc{.fragmentId = 309, .vertexId = 308, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectLumaKey::GpuEffectLumaKey() : GpuEffectBase(kDesc, &params, sizeof params) {}

TESSARO_REGISTER_EFFECT(kEffectLumaKey, GpuEffectLumaKey)

}  // namespace tessaro
