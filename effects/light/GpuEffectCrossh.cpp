#include "effects/light/GpuEffectCrossh.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = CrosshParams;
enum { kDimX, kDimY };
const Uniform kUniforms[] = {
    ComputedUniform("iDimX"),
    ComputedUniform("iDimY"),
    FloatUniform("iCrosshDens", offsetof(P, iCrosshDens)),
    FloatUniform("iLineSize", offsetof(P, iLineSize)),
};
const EffectDesc kDesc{.fragmentId = 241, .vertexId = 240, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectCrossh::GpuEffectCrossh() : GpuEffectBase(kDesc, &params, sizeof params) {}

// The shader reads the source at window positions, so a field pass divides by the whole
// field-split target: the left half maps onto field 1, the right half onto field 2.
void GpuEffectCrossh::SetExtraUniforms(int field) {
    SetFloat(kDimX, static_cast<float>(field == 0 ? FrameWidth() : 2 * FrameWidth()));
    SetFloat(kDimY, static_cast<float>(field == 0 ? FrameHeight() : FrameHeight() / 2));
}

TESSARO_REGISTER_EFFECT(kEffectCrossh, GpuEffectCrossh)

}  // namespace tessaro
