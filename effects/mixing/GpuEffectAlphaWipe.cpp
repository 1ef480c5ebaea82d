#include "effects/mixing/GpuEffectAlphaWipe.h"

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

enum { kProgress = 1, kSoft = 2 };
const Uniform kUniforms[] = {
    SelectorUniform("iCurFrame"),
    ComputedUniform("fProgress"),  // the first field has a pair of its own
    ComputedUniform("fSoft"),
};
const EffectDesc kDesc{.fragmentId = 259, .vertexId = 260, .uniforms = kUniforms, .extraInputs = true};

}  // namespace

GpuEffectAlphaWipe::GpuEffectAlphaWipe() : GpuEffectBase(kDesc, &params, sizeof params) {}

int GpuEffectAlphaWipe::Init() {
    if (isInitialized) return 0;
    GpuEffectBase::Init();
    SetSamplerUnits(hProgram, {"tex1", "tex2", "texMsk"});
    return 0;
}

void GpuEffectAlphaWipe::SetExtraUniforms(int field) {
    SetFloat(kProgress, field == 1 ? params.fProgressField1 : params.fProgress);
    SetFloat(kSoft, field == 1 ? params.fSoftField1 : params.fSoft);
}

// Blending over the cleared target stores colour x alpha and alpha squared; it stays enabled.
int GpuEffectAlphaWipe::Render() { return RenderNearest(3, true); }

TESSARO_REGISTER_EFFECT(kEffectAlphaWipe, GpuEffectAlphaWipe)

}  // namespace tessaro
