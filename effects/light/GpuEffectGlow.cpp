#include "effects/light/GpuEffectGlow.h"

#include <cassert>
#include <cmath>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

enum : std::size_t { kStep, kSigma, kBlurSize, kBlurX, kBlurY };
const Uniform kUniforms[] = {
    ComputedUniform("iCurStep", GlslType::Int),
    ComputedUniform("sigma"),
    ComputedUniform("blurSize"),
    ComputedUniform("blurX"),
    ComputedUniform("blurY"),
    ComputedUniform("blend"),  // looked up, but the shader has none
};
const EffectDesc kDesc{.fragmentId = 223, .vertexId = 224, .uniforms = kUniforms, .readsOneToOne = true};

enum Step { kBlurAcross = 0, kBlurDown = 1, kScaledCopy = 2, kCopyWithAlpha = 3, kOpaqueCopy = 4 };

// A weight that is not a finite number counts as 0.
float Weight(double w) {
    const auto f = static_cast<float>(w);
    return std::isfinite(f) ? f : 0.0f;
}

void BindTexture(GLuint texture) { glBindTexture(GL_TEXTURE_2D, texture); }

}  // namespace

GpuEffectGlow::GpuEffectGlow() : GpuEffectBase(kDesc, &params, sizeof params) {}

void GpuEffectGlow::Draw(int step, float sigma) const {
    SetInt(kStep, step);
    SetFloat(kSigma, sigma);
    DrawQuad(0.0f, 1.0f);
}

int GpuEffectGlow::Render() {
    if (!hProgram) return RenderDefault();
    // Passes 2 and 4 write the target the source would live in when it is our own last result.
    CopySourceOutOfTargets();
    const GLuint source = boundTex[0];
    // Both fields side by side are one picture here.
    const int w = output.iGpuWidth;
    const int h = output.iGpuHeight;

    // Sigma in texels; the shader skips the blur for 0 or less, and so for a radius that is not
    // a finite number.
    const float sigma = Weight(params.radius / 51.0 * 9.0);
    BeginDefaultPass();
    glViewport(0, 0, w, h);
    SetFloat(kBlurSize, 1.0f / static_cast<float>(w));
    SetFloat(kBlurX, 1.0f);
    SetFloat(kBlurY, 0.0f);
    Draw(kBlurAcross, sigma);

    NextPingPongPass();
    const GLuint b = pCurTarget->colorTex;
    SetFloat(kBlurSize, 1.0f / static_cast<float>(h));
    SetFloat(kBlurX, 0.0f);
    SetFloat(kBlurY, 1.0f);
    Draw(kBlurDown, sigma);

    // Composite into the first target: s1 x source, plus g x (g x blur), then mixed with the
    // source by blend.
    NextPingPongPass();
    assert(source != pCurTarget->colorTex);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    BindTexture(source);
    Draw(kCopyWithAlpha, Weight(1.0 - (params.intensity - 127.0) / 300.0));
    BindTexture(b);
    const double g = (params.intensity / 220.0) * (params.intensity / 220.0) - 0.25;
    Draw(kScaledCopy, Weight(g));
    BindTexture(source);
    glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
    Draw(kCopyWithAlpha, Weight(params.blend / 100.0));

    NextPingPongPass();
    glDisable(GL_BLEND);
    Draw(kOpaqueCopy, 0.0f);

    glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
    EndDefaultPass();
    return 0;
}

TESSARO_REGISTER_EFFECT(kEffectGlow, GpuEffectGlow)

}  // namespace tessaro
