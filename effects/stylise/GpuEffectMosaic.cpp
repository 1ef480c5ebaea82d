#include "effects/stylise/GpuEffectMosaic.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = MosaicParams;
enum : std::size_t { kMinVal = 1 };
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    ComputedUniform("fMinVal"),
    FloatUniform("fMaxVal", offsetof(P, fMaxVal)),  // the shader has none
};
const EffectDesc kDesc{.fragmentId = 292, .vertexId = 291, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectMosaic::GpuEffectMosaic() : GpuEffectBase(kDesc, &params, sizeof params) {}

// A value that is not a finite number counts as "no cells" (the picture passes through); a huge
// one is limited so that the cell arithmetic stays finite, which changes nothing visible.
void GpuEffectMosaic::SetExtraUniforms(int) {
    const float v = params.fMinVal;
    SetFloat(kMinVal, std::isfinite(v) ? std::clamp(v, -1.0e30f, 1.0e30f) : -5.0f / 3.0f);
}

TESSARO_REGISTER_EFFECT(kEffectMosaic, GpuEffectMosaic)

}  // namespace tessaro
