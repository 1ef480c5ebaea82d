#include "effects/base/GpuEffectInvert.h"

namespace tessaro {
namespace {

const Uniform kUniforms[] = {
    IntAsFloatUniform("isToInvert", 0),
    SelectorUniform("fCurFrame"),
};
const EffectDesc kDesc{.fragmentId = 277, .vertexId = 278, .uniforms = kUniforms};

}  // namespace

GpuEffectInvert::GpuEffectInvert() : GpuEffectBase(kDesc, &iInvert, sizeof iInvert) {}

}  // namespace tessaro
