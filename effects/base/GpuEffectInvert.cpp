/*
 * Sends one 32-bit integer to the shader as a float beside the field selector; setup and drawing
 * are left entirely to the base class.
 */
#include "effects/base/GpuEffectInvert.h"

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

const Uniform kUniforms[] = {
    IntAsFloatUniform("isToInvert", 0),
    SelectorUniform("fCurFrame"),
};
const EffectDesc kDesc{.fragmentId = 277, .vertexId = 278, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectInvert::GpuEffectInvert() : GpuEffectBase(kDesc, &iInvert, sizeof iInvert) {}

TESSARO_REGISTER_EFFECT(kEffectInvert, GpuEffectInvert)

}  // namespace tessaro
