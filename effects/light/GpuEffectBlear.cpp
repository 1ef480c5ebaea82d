/*
 * Describes the blur purely as data, a uniform table and a program description, and leaves
 * parameter handling and drawing to the inherited methods.
 */
#include "effects/light/GpuEffectBlear.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = BlearParams;
// Offsets count from the start of the record handed to the base, so both must use the same struct.
const Uniform kUniforms[] = {
    FloatUniform("fSoftness", offsetof(P, fSoftness)),
    FloatUniform("fBlend", offsetof(P, fBlend)),
    FloatUniform("fCenterX", offsetof(P, fCenterX)),
    FloatUniform("fCenterY", offsetof(P, fCenterY)),
    FloatUniform("fRadius", offsetof(P, fRadius)),
    FloatUniform("fAspect", offsetof(P, fAspect)),
    IntAsFloatUniform("fReverse", offsetof(P, iReverse)),
    SelectorUniform("fCurFrame"),
};
const EffectDesc kDesc{.fragmentId = 306, .vertexId = 307, .uniforms = kUniforms, .readsOneToOne = true,
                       .fastFragmentId = 405, .fastSpiralSamples = 200};

}  // namespace

// The base is constructed before params, so its constructor must not read the record's values yet.
GpuEffectBlear::GpuEffectBlear() : GpuEffectBase(kDesc, &params, sizeof params) {}

TESSARO_REGISTER_EFFECT(kEffectBlear, GpuEffectBlear)

}  // namespace tessaro
