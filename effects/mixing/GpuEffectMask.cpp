#include "effects/mixing/GpuEffectMask.h"

#include "kernel/EffectRegistry.h"

#include <cstddef>

namespace tessaro {
namespace {

using P = MaskParams;
enum { kCurFrame = 1 };
const Uniform kUniforms[] = {
    FloatUniform("fSoft", offsetof(P, fSoft)),
    ComputedUniform("fCurFrame"),  // the field code, plus 100 when inverted
};
// The fast text takes the spiral's 150 directions instead of computing them per pixel.
const EffectDesc kDesc{.fragmentId = 279, .vertexId = 280, .uniforms = kUniforms, .extraInputs = true,
                       .fastFragmentId = 404, .fastSpiralSamples = 150};

}  // namespace

GpuEffectMask::GpuEffectMask() : GpuEffectBase(kDesc, &params, sizeof params) {}

int GpuEffectMask::Init() {
    if (isInitialized) return 0;
    GpuEffectBase::Init();
    SetSamplerUnits(hProgram, {"source", "texMsk"});
    SetSamplerUnits(FastProgram(), {"source", "texMsk"});
    return 0;
}

// The shader takes the inversion as 100 added to the field code. Any nonzero isToReverse
// inverts, so the code is always one the shader can take apart.
void GpuEffectMask::SetExtraUniforms(int field) {
    SetFloat(kCurFrame, static_cast<float>((params.isToReverse != 0.0f ? 100 : 0) + field));
}

int GpuEffectMask::Render() { return RenderNearest(2, false); }

TESSARO_REGISTER_EFFECT(kEffectMask, GpuEffectMask)

}  // namespace tessaro
