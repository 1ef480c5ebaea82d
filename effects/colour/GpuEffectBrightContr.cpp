/*
 * Maps the brightness and contrast record onto shader uniforms and leaves the drawing to the base
 * class.
 */
#include "effects/colour/GpuEffectBrightContr.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = BrightContrParams;
// Each entry reads its field by offset and by the helper's type, so a field that changes type in
// the record needs another helper here.
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    IntUniform("isToCropEfx", offsetof(P, isToCropEfx)),
    FloatUniform("iCropPosX", offsetof(P, iCropPosX)),
    FloatUniform("dblColorGain", offsetof(P, dblColorGain)),
    FloatUniform("dblWhiteLevel", offsetof(P, dblWhiteLevel)),
    FloatUniform("dblBrightness", offsetof(P, dblBrightness)),
    FloatUniform("dblContrast", offsetof(P, dblContrast)),
    FloatUniform("dblBlackLevel", offsetof(P, dblBlackLevel)),
    FloatUniform("dblLumalevel", offsetof(P, dblLumalevel)),
    FloatUniform("dblRlevel", offsetof(P, dblRlevel)),
    FloatUniform("dblGlevel", offsetof(P, dblGlevel)),
    FloatUniform("dblBlevel", offsetof(P, dblBlevel)),
};
const EffectDesc kDesc{.fragmentId = 267, .vertexId = 269, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

// The base constructor runs before params is initialised, so it can take only the record's address
// and size.
GpuEffectBrightContr::GpuEffectBrightContr() : GpuEffectBase(kDesc, &params, sizeof params) {}

TESSARO_REGISTER_EFFECT(kEffectBrightContr, GpuEffectBrightContr)

}  // namespace tessaro
