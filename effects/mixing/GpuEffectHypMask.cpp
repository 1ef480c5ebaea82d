/*
 * Draws a picture through a mask: the table sends the record's values to the shader, Init names
 * the two samplers, and Render asks the base class for a pass with two inputs.
 */
#include "effects/mixing/GpuEffectHypMask.h"

#include "kernel/EffectRegistry.h"

#include <cstddef>

namespace tessaro {
namespace {

using P = HypMaskParams;
const Uniform kUniforms[] = {
    FloatUniform("fProgress", offsetof(P, fProgress)),
    FloatUniform("fSoft", offsetof(P, fSoft)),
    FloatUniform("isReverse", offsetof(P, isReverse)),
    FloatUniform("isInverted", offsetof(P, isInverted)),
    SelectorUniform("fCurFrame"),
};
const EffectDesc kDesc{.fragmentId = 281, .vertexId = 282, .uniforms = kUniforms, .extraInputs = true};

}  // namespace

GpuEffectHypMask::GpuEffectHypMask() : GpuEffectBase(kDesc, &params, sizeof params) {}

int GpuEffectHypMask::Init() {
    if (isInitialized) return 0;
    GpuEffectBase::Init();
    // The order gives the units, picture first and mask second, matching the two inputs Render
    // asks for.
    SetSamplerUnits(hProgram, {"source", "texMsk"});
    return 0;
}

int GpuEffectHypMask::Render() { return RenderNearest(2, false); }

TESSARO_REGISTER_EFFECT(kEffectHypMask, GpuEffectHypMask)

}  // namespace tessaro
