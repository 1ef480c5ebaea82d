#include "effects/stylise/GpuEffectSwapXY.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = SwapXYParams;
enum : std::size_t { kSelector = 2 };
const Uniform kUniforms[] = {
    IntAsFloatUniform("iSwapX", offsetof(P, iSwapX)),
    IntAsFloatUniform("iSwapY", offsetof(P, iSwapY)),
    ComputedUniform("fCurFrame"),
};
const EffectDesc kDesc{.fragmentId = 271, .vertexId = 272, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectSwapXY::GpuEffectSwapXY() : GpuEffectBase(kDesc, &params, sizeof params) {}

// Mirrored across, field 1's viewport reads the other half (u / 2 + 0.5 becomes 0.5 - u / 2,
// which lies in field 1's half), and the reverse for field 2.
void GpuEffectSwapXY::SetExtraUniforms(int field) {
    const int selector = field != 0 && params.iSwapX != 0 ? 3 - field : field;
    SetFloat(kSelector, static_cast<float>(selector));
}

TESSARO_REGISTER_EFFECT(kEffectSwapXY, GpuEffectSwapXY)

}  // namespace tessaro
