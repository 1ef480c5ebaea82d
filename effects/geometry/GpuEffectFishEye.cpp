#include "effects/geometry/GpuEffectFishEye.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = FishEyeParams;
const Uniform kUniforms[] = {
    FloatUniform("iAmount", offsetof(P, fAmount)),
    DoubleUniform("curTime", offsetof(P, dblTime)),
    SelectorUniform("iCurFrame"),
};
// Mipmaps and anisotropy keep the squeezed parts of the lens smooth.
const EffectDesc kDesc{.fragmentId = 249, .vertexId = 248, .uniforms = kUniforms, .useMipmaps = true};

}  // namespace

GpuEffectFishEye::GpuEffectFishEye() : GpuEffectBase(kDesc, &params, sizeof params) {}

TESSARO_REGISTER_EFFECT(kEffectFishEye, GpuEffectFishEye)

}  // namespace tessaro
