/*
 * Feeds the vignette's ellipse, tint and blend settings from the parameter record to its shader
 * through a table of names and offsets, leaving the drawing to the base class.
 */
#include "effects/light/GpuEffectVignette.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = VignetteParams;
// Each name is looked up in the shader text, so renaming one here without the shader cuts that
// setting off. isOrganic goes up as a float too.
const Uniform kUniforms[] = {
    FloatUniform("fSoftness", offsetof(P, fSoftness)),
    FloatUniform("fBlend", offsetof(P, fBlend)),
    FloatUniform("fCenterX", offsetof(P, fCenterX)),
    FloatUniform("fCenterY", offsetof(P, fCenterY)),
    FloatUniform("fRadius", offsetof(P, fRadius)),
    FloatUniform("fAspect", offsetof(P, fAspect)),
    FloatUniform("valColR", offsetof(P, valColR)),
    FloatUniform("valColG", offsetof(P, valColG)),
    FloatUniform("valColB", offsetof(P, valColB)),
    FloatUniform("isOrganic", offsetof(P, isOrganic)),
    SelectorUniform("fCurFrame"),
};
const EffectDesc kDesc{.fragmentId = 302, .vertexId = 305, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectVignette::GpuEffectVignette() : GpuEffectBase(kDesc, &params, sizeof params) {}

TESSARO_REGISTER_EFFECT(kEffectVignette, GpuEffectVignette)

}  // namespace tessaro
