/*
 * Supplies the temperature, the blend amount and the split-preview values as uniforms read
 * straight from the record.
 */
#include "effects/colour/GpuEffectColorTemp.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = ColorTempParams;
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    FloatUniform("fColorTemp", offsetof(P, fColorTemp)),
    FloatUniform("fBlend", offsetof(P, fBlend)),
    IntUniform("isToCropEfx", offsetof(P, isToCropEfx)),
    FloatUniform("iCropPosX", offsetof(P, iCropPosX)),
};
// The descriptor points at kUniforms, so the table needs static storage that outlives the effect
// objects.
const EffectDesc kDesc{.fragmentId = 297, .vertexId = 298, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectColorTemp::GpuEffectColorTemp() : GpuEffectBase(kDesc, &params, sizeof params) {}

TESSARO_REGISTER_EFFECT(kEffectColorTemp, GpuEffectColorTemp)

}  // namespace tessaro
