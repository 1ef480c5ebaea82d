/*
 * Describes the soft-focus effect as data: three floats read from the parameter record by byte
 * offset, plus the field selector. No base method is overridden here, so drawing and field
 * handling are the inherited ones.
 */
#include "effects/colour/GpuEffectBeauty.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = BeautyParams;
const Uniform kUniforms[] = {
    FloatUniform("fSize", offsetof(P, fSize)),
    FloatUniform("fBlend", offsetof(P, fBlend)),
    FloatUniform("fValue", offsetof(P, fValue)),
    SelectorUniform("fCurFrame"),
};
const EffectDesc kDesc{.fragmentId = 310, .vertexId = 311, .uniforms = kUniforms, .readsOneToOne = true,
                       .fastFragmentId = 406, .fastSpiralSamples = 200};

}  // namespace

GpuEffectBeauty::GpuEffectBeauty() : GpuEffectBase(kDesc, &params, sizeof params) {}

TESSARO_REGISTER_EFFECT(kEffectBeauty, GpuEffectBeauty)

}  // namespace tessaro
