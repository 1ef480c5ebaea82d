#include "effects/light/GpuEffectCrossh.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = CrosshParams;
enum { kDimX, kDimY, kShiftX, kHalf };
const Uniform kUniforms[] = {
    ComputedUniform("iDimX"),
    ComputedUniform("iDimY"),
    ComputedUniform("shiftX"),
    ComputedUniform("fHalf"),
    FloatUniform("iCrosshDens", offsetof(P, iCrosshDens)),
    FloatUniform("iLineSize", offsetof(P, iLineSize)),
};
const EffectDesc kDesc{.fragmentId = 241, .vertexId = 240, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectCrossh::GpuEffectCrossh() : GpuEffectBase(kDesc, &params, sizeof params) {}

// The shader works at window positions within the area drawn: the frame, or one field, whose
// window starts at shiftX; a field pass over a field-split source reads its own half.
void GpuEffectCrossh::SetExtraUniforms(int field) {
    SetFloat(kDimX, static_cast<float>(FrameWidth()));
    SetFloat(kDimY, static_cast<float>(field == 0 ? FrameHeight() : FrameHeight() / 2));
    SetFloat(kShiftX, static_cast<float>(field == 2 ? FrameWidth() : 0));
    SetFloat(kHalf, static_cast<float>(SourceHalf(field)));
}

TESSARO_REGISTER_EFFECT(kEffectCrossh, GpuEffectCrossh)

}  // namespace tessaro
