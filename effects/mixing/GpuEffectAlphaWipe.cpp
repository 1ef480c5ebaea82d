#include "effects/mixing/GpuEffectAlphaWipe.h"

#include "kernel/EffectRegistry.h"

#include <cstddef>

namespace tessaro {
namespace {

using P = AlphaWipeParams;
enum { kProgress = 1, kSoft = 2 };
// Frame and second field; SetExtraUniforms gives the first field its own pair.
const Uniform kUniforms[] = {
    SelectorUniform("iCurFrame"),
    FloatUniform("fProgress", offsetof(P, fProgress)),
    FloatUniform("fSoft", offsetof(P, fSoft)),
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
    if (field != 1) return;
    if (Location(kProgress) != -1) glUniform1f(Location(kProgress), params.fProgressField1);
    if (Location(kSoft) != -1) glUniform1f(Location(kSoft), params.fSoftField1);
}

// Blending over the cleared target stores colour x alpha and alpha squared; it stays enabled.
int GpuEffectAlphaWipe::Render() { return RenderNearest(3, true); }

TESSARO_REGISTER_EFFECT(kEffectAlphaWipe, GpuEffectAlphaWipe)

}  // namespace tessaro
