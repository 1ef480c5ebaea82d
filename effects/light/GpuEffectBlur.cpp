#include "effects/light/GpuEffectBlur.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

enum : std::size_t { kBlurVal = 1, kType, kPar1, kPar2, kSamplesX, kSamplesY, kScaleX, kScaleY, kTileGrid };
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    ComputedUniform("dblBlurVal"),
    ComputedUniform("iBlurType"),
    ComputedUniform("dblPar1"),
    ComputedUniform("dblPar2"),
    ComputedUniform("c_samplesX", GlslType::Int),
    ComputedUniform("c_samplesY", GlslType::Int),
    ComputedUniform("iCurScaleX"),
    ComputedUniform("iCurScaleY"),
    ComputedUniform("fTileGrid"),
};
const EffectDesc kDesc{.fragmentId = 287, .vertexId = 288, .uniforms = kUniforms, .useMipmaps = true};

constexpr float kMax = std::numeric_limits<float>::max();

// A value the rasteriser and the shader can take: infinities become the largest finite value.
float Finite(double v) { return static_cast<float>(std::clamp<double>(v, -kMax, kMax)); }

// Nine tiles covering -3..3: the centre one shows the picture, the outer ones (read with repeat
// wrapping) its mirror images about each edge, so a shrunk picture keeps mirrored borders.
void DrawTileGrid() {
    glBegin(GL_QUADS);
    for (int cy = -2; cy <= 2; cy += 2) {
        for (int cx = -2; cx <= 2; cx += 2) {
            const float a = cx == 0 ? 1.0f : -1.0f;
            const float b = cy == 0 ? 1.0f : -1.0f;
            const auto x = static_cast<float>(cx), y = static_cast<float>(cy);
            glTexCoord2f(0.0f, 0.0f);
            glVertex2f(x - 1.0f, y - 1.0f);
            glTexCoord2f(a, 0.0f);
            glVertex2f(x + 1.0f, y - 1.0f);
            glTexCoord2f(a, b);
            glVertex2f(x + 1.0f, y + 1.0f);
            glTexCoord2f(0.0f, b);
            glVertex2f(x - 1.0f, y + 1.0f);
        }
    }
    glEnd();
}

}  // namespace

GpuEffectBlur::GpuEffectBlur() : GpuEffectBase(kDesc, &params, sizeof params) {}

// NaN fields count as 0 and infinite ones as the largest finite value, so every later product
// and quotient stays finite.
int GpuEffectBlur::SetParams(const void* record) {
    if (GpuEffectBase::SetParams(record) != 0) return -1;
    for (float* f : {&params.iBlurType, &params.dblBlurVal, &params.iBlurQual, &params.dblPar1,
                     &params.dblPar2}) {
        *f = std::isnan(*f) ? 0.0f : Finite(*f);
    }
    return 0;
}

void GpuEffectBlur::SetExtraUniforms(int) { SetFloat(kBlurVal, params.dblBlurVal); }

void GpuEffectBlur::SetPass(float type, float scaleX, float scaleY, bool tileGrid) {
    SetFloat(kType, type);
    SetFloat(kTileGrid, tileGrid ? 1.0f : 0.0f);
    SetFloat(kScaleX, scaleX);
    SetFloat(kScaleY, scaleY);
}

void GpuEffectBlur::SetTaps(int n) {
    SetInt(kSamplesX, n);
    SetInt(kSamplesY, n);
}

int GpuEffectBlur::Render() {
    // The source's mipmaps are rebuilt here for every type: the Gaussian's biased taps read them.
    BeginDefaultPass();
    // Only the Gaussian's shrink squeezes the picture, possibly more one way than the other; the
    // other types read it undistorted or enlarged, where some drivers' anisotropic sampling would
    // blur it. A texture borrowed from a producer keeps its own setting.
    if (boundTex[0] == inputTex[0]) SetAnisotropy(params.iBlurType == 2.0f);
    if (params.iBlurType != 2.0f) {
        SetFloat(kPar1, params.dblPar1);
        SetFloat(kPar2, params.dblPar2);
        // The radial blur also enlarges the picture about the centre of the viewport.
        const float scale = params.iBlurType == 1.0f ? Finite(1.0 + params.dblBlurVal / 200.0) : 1.0f;
        SetPass(params.iBlurType, scale, scale);
        DrawFrameOrFields();
        EndDefaultPass();
        return 0;
    }

    const double a4 = params.dblPar1, a5 = params.dblPar2;
    const double sx = 1.0 - a4 / 110.0, sy = 1.0 - a5 / 110.0;
    SetFloat(kPar1, static_cast<float>(std::max(a4, 0.0001)));
    SetFloat(kPar2, static_cast<float>(std::max(a5, 0.0001)));
    const int quality = params.iBlurQual == 0.0f ? 0 : params.iBlurQual == 1.0f ? 1 : 2;
    const int shrinkTaps[3] = {5, 9, 11};
    const int blurTaps[3] = {9, 13, 15};

    // Shrink from the source into the current target. The tiles need repeat wrapping; the source
    // (perhaps another effect's target) gets its own wrap modes back straight after.
    GLint wrapS = GL_MIRRORED_REPEAT, wrapT = GL_MIRRORED_REPEAT;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    SetTaps(shrinkTaps[quality]);
    SetPass(2.0f, Finite(sx), Finite(sy), true);
    DrawFrameOrFields(DrawTileGrid);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);

    // Blur in place, grow back, smooth; no clears between passes.
    NextPingPongPass();
    SetTaps(blurTaps[quality]);
    SetPass(2.0f, 1.0f, 1.0f);
    DrawFrameOrFields();
    NextPingPongPass();
    SetPass(2.0f, Finite(1.0 / sx), Finite(1.0 / sy));
    DrawFrameOrFields();
    NextPingPongPass();
    SetTaps(9);
    SetPass(2.0f, 1.0f, 1.0f);
    DrawFrameOrFields();
    EndDefaultPass();
    return 0;
}

TESSARO_REGISTER_EFFECT(kEffectBlur, GpuEffectBlur)

}  // namespace tessaro
