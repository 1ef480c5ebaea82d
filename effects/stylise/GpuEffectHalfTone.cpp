#include "effects/stylise/GpuEffectHalfTone.h"

#include <cmath>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

enum : std::size_t { kAngle = 1, kDotSize, kThreshold };
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    ComputedUniform("iAngle"),
    ComputedUniform("iDotSize"),
    ComputedUniform("iThreshold"),
};
const EffectDesc kDesc{.fragmentId = 275, .vertexId = 276, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectHalfTone::GpuEffectHalfTone() : GpuEffectBase(kDesc, &params, sizeof params) {}

// Frames and the second field take the first screen, the first field the second one. A screen
// with a value that is not a finite number is sent with threshold 1: the picture passes through.
void GpuEffectHalfTone::SetExtraUniforms(int field) {
    const bool first = field == 1;
    const float angle = first ? params.iAngleField1 : params.iAngle;
    const float dotSize = first ? params.iDotSizeField1 : params.iDotSize;
    const float threshold = first ? params.iThresholdField1 : params.iThreshold;
    const bool finite = std::isfinite(angle) && std::isfinite(dotSize) && std::isfinite(threshold);
    SetFloat(kAngle, finite ? angle : 0.0f);
    SetFloat(kDotSize, finite ? dotSize : 0.0f);
    SetFloat(kThreshold, finite ? threshold : 1.0f);
}

TESSARO_REGISTER_EFFECT(kEffectHalfTone, GpuEffectHalfTone)

}  // namespace tessaro
