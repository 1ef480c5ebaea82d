/*
 * Connects the luma, colour-difference and chroma levels, with the split-preview values, to a
 * shader that the base class runs.
 */
#include "effects/colour/GpuEffectProcAmp.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = ProcAmpParams;
// Only isToCropEfx is read as an integer; the dbl names are sent as single-precision floats all
// the same.
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    IntUniform("isToCropEfx", offsetof(P, isToCropEfx)),
    FloatUniform("iCropPosX", offsetof(P, iCropPosX)),
    FloatUniform("dblLevelY", offsetof(P, dblLevelY)),
    FloatUniform("dblLevelU", offsetof(P, dblLevelU)),
    FloatUniform("dblLevelV", offsetof(P, dblLevelV)),
    FloatUniform("dblChroma", offsetof(P, dblChroma)),
};
const EffectDesc kDesc{.fragmentId = 268, .vertexId = 270, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectProcAmp::GpuEffectProcAmp() : GpuEffectBase(kDesc, &params, sizeof params) {}

TESSARO_REGISTER_EFFECT(kEffectProcAmp, GpuEffectProcAmp)

}  // namespace tessaro
