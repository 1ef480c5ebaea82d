#include "effects/mixing/GpuEffectMix2Levels.h"

#include "kernel/EffectRegistry.h"

#include <cstddef>

namespace tessaro {
namespace {

using P = ConstMixParams;
const Uniform kUniforms[] = {
    FloatUniform("fAlphaConst", offsetof(P, fAlphaConst)),
    IntUniform("iMode", offsetof(P, iMode)),
    SelectorUniform("fCurFrame"),  // not declared by the shader: the pass is always one quad
};
const EffectDesc kDesc{.fragmentId = 256, .vertexId = 258, .uniforms = kUniforms, .extraInputs = true};
constexpr int kSpiralFragmentId = 402;
constexpr int kSpiralSamples = 50;

}  // namespace

GpuEffectMix2Levels::GpuEffectMix2Levels() : GpuEffectBase(kDesc, &params, sizeof params) {}

int GpuEffectMix2Levels::Init() {
    if (isInitialized) return 0;
    GpuEffectBase::Init();
    SetSamplerUnits(hProgram, {"tex1", "tex2"});
    spiralProgram = BuildOwnProgram(kSpiralFragmentId, kDesc.vertexId);
    if (spiralProgram) {
        SetSamplerUnits(spiralProgram, {"tex1", "tex2"});
        SetGoldenSpiral(spiralProgram, "spiralAt", kSpiralSamples);
        spiralProgress = glGetUniformLocation(spiralProgram, "fAlphaConst");
        spiralMode = glGetUniformLocation(spiralProgram, "iMode");
    }
    return 0;
}

// One quad over the whole target: in the field layout the two fields side by side are
// transformed as one picture, so the shifts and zooms move across both halves alike.
int GpuEffectMix2Levels::Render() {
    if (!targets[0].name) return -1;
    BeginTargetPass();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    UseProgramOrTexturing();
    {
        PassSampling sampling(*this, 2);
        SetupPass(0);
        if (spiralProgram && !ReferencePasses() && params.iMode >= 6 && params.iMode <= 16) {
            glUseProgram(spiralProgram);
            glUniform1f(spiralProgress, params.fAlphaConst);
            glUniform1i(spiralMode, params.iMode);
        }
        glViewport(0, 0, output.iGpuWidth, output.iGpuHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        DrawQuad(0.0f, 1.0f);
        FinishPass(2);
    }
    return 0;
}

TESSARO_REGISTER_EFFECT(kEffectMix2Levels, GpuEffectMix2Levels)

}  // namespace tessaro
