#include "effects/light/GpuEffectActBack.h"

#include <cmath>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

enum : std::size_t { kType, kTime, kDimX, kDimY, kShiftX, kScaleX };
const Uniform kUniforms[] = {
    ComputedUniform("iType"),   ComputedUniform("curTime"), ComputedUniform("iDimX"),
    ComputedUniform("iDimY"),   ComputedUniform("shiftX"),  ComputedUniform("scaleX"),
};
const EffectDesc kDesc{.fragmentId = 243, .vertexId = 242, .uniforms = kUniforms};

// A time the shader can take: NaN and infinite times count as 0.
double FiniteTime(double ms) { return std::isfinite(ms) ? ms : 0.0; }

}  // namespace

GpuEffectActBack::GpuEffectActBack() : GpuEffectBase(kDesc, &params, sizeof params) {}

int GpuEffectActBack::SetParams(const void* record) {
    if (GpuEffectBase::SetParams(record) != 0) return -1;
    params.curTime = FiniteTime(params.curTime);
    params.curTimeField2 = FiniteTime(params.curTimeField2);
    return 0;
}

// A field is drawn at half the height and, so that it keeps a frame's proportions, at half the
// horizontal scale; the second one is shifted right by a frame width and has its own time.
void GpuEffectActBack::SetExtraUniforms(int field) {
    const float w = static_cast<float>(FrameWidth());
    const float h = static_cast<float>(field == 0 ? FrameHeight() : FrameHeight() / 2);
    const float values[] = {
        static_cast<float>(params.iType),
        static_cast<float>(field == 2 ? params.curTimeField2 : params.curTime),
        w,
        h,
        field == 2 ? w : 0.0f,
        field == 0 ? 1.0f : 0.5f,
    };
    for (std::size_t i = 0; i < std::size(values); ++i) SetFloat(i, values[i]);
}

int GpuEffectActBack::Render() {
    BeginDefaultPass();
    DrawFrameOrFieldsSplitUV();
    EndDefaultPass();
    return 0;
}

TESSARO_REGISTER_EFFECT(kEffectActBack, GpuEffectActBack)

}  // namespace tessaro
