/*
 * Hands shift, luma, saturation and the split-preview values to the shader without any conversion,
 * so the record must already hold them in the units the shader uses.
 */
#include "effects/colour/GpuEffectHueShift.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = HueShiftParams;
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    IntUniform("isToCropEfx", offsetof(P, isToCropEfx)),
    FloatUniform("iCropPosX", offsetof(P, iCropPosX)),
    FloatUniform("fShift", offsetof(P, fShift)),
    FloatUniform("fLuma", offsetof(P, fLuma)),
    FloatUniform("fSaturation", offsetof(P, fSaturation)),
};
const EffectDesc kDesc{.fragmentId = 296, .vertexId = 295, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

// Only the address of params is usable here, as its zero initialiser runs after the base
// constructor.
GpuEffectHueShift::GpuEffectHueShift() : GpuEffectBase(kDesc, &params, sizeof params) {}

TESSARO_REGISTER_EFFECT(kEffectHueShift, GpuEffectHueShift)

}  // namespace tessaro
