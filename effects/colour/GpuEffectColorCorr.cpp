/*
 * Passes three channel offsets and the two split-preview values to the shader, with drawing
 * inherited from the base class.
 */
#include "effects/colour/GpuEffectColorCorr.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = ColorCorrectionParams;
// The channels are listed blue, green, red; each offset names its own field, so the record's order
// may differ.
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    IntUniform("isToCropEfx", offsetof(P, isToCropEfx)),
    FloatUniform("iCropPosX", offsetof(P, iCropPosX)),
    FloatUniform("fCrB", offsetof(P, fCrB)),
    FloatUniform("fCrG", offsetof(P, fCrG)),
    FloatUniform("fCrR", offsetof(P, fCrR)),
};
const EffectDesc kDesc{.fragmentId = 266, .vertexId = 265, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectColorCorr::GpuEffectColorCorr() : GpuEffectBase(kDesc, &params, sizeof params) {}

TESSARO_REGISTER_EFFECT(kEffectColorCorr, GpuEffectColorCorr)

}  // namespace tessaro
