/*
 * Ties the shadow's parameter record to its shader: a table pairs uniform names with the offsets
 * of their values in ShadowParams, and the base class, given that table and the record, does the
 * drawing, since the class overrides none of its steps.
 */
#include "effects/light/GpuEffectShadow.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = ShadowParams;
const Uniform kUniforms[] = {
    FloatUniform("dblSoftness", offsetof(P, dblSoftness)),
    FloatUniform("dblShdwX", offsetof(P, dblShdwX)),
    FloatUniform("dblShdwY", offsetof(P, dblShdwY)),
    FloatUniform("valColR", offsetof(P, valColR)),
    FloatUniform("valColG", offsetof(P, valColG)),
    FloatUniform("valColB", offsetof(P, valColB)),
    FloatUniform("valColA", offsetof(P, valColA)),
    SelectorUniform("fCurFrame"),
};
const EffectDesc kDesc{.fragmentId = 285, .vertexId = 286, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectShadow::GpuEffectShadow() : GpuEffectBase(kDesc, &params, sizeof params) {}

TESSARO_REGISTER_EFFECT(kEffectShadow, GpuEffectShadow)

}  // namespace tessaro
