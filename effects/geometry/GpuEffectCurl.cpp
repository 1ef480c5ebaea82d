#include "effects/geometry/GpuEffectCurl.h"

#include "effects/geometry/Camera.h"

#include "kernel/EffectRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaro {
namespace {

enum { kField, kPageDy, kScaleX, kScaleY, kProgress, kCompX, kCompY, kRadius, kAngle, kLightCol };
const Uniform kUniforms[] = {
    ComputedUniform("iCurField", GlslType::Int),
    ComputedUniform("fCurPageDY", GlslType::Float),
    ComputedUniform("fCurScaleX", GlslType::Float),
    ComputedUniform("fCurScaleY", GlslType::Float),
    ComputedUniform("fCurProgress", GlslType::Float),
    ComputedUniform("fCurCompX", GlslType::Float),
    ComputedUniform("fCurCompY", GlslType::Float),
    ComputedUniform("fCurRadius", GlslType::Float),
    ComputedUniform("fCurAngle", GlslType::Float),
    ComputedUniform("f3LightCol", GlslType::Vec4),
};
const EffectDesc kDesc{.fragmentId = 214, .vertexId = 215, .uniforms = kUniforms,
                       .useMipmaps = true, .extraInputs = true};

// The camera of the neutral picture-in-picture placement: a picture of half-height 1 at distance
// 3 just fills the view.

// A light channel: no light when not finite, and never so strong that highlight and shadow
// overflow.
void SanitizeLight(float& v) {
    v = std::isfinite(v) ? std::clamp(v, -1.0e6f, 1.0e6f) : 0.0f;
}

// The curl axis direction, hundredths of a radian, reduced to one turn.
double AngleRadians(double hundredths) {
    return std::fmod(hundredths / 100, 2 * std::numbers::pi);
}

// How much narrower than the flat page, across the curl axis, the rolled part can be drawn, as a
// factor of the flat page's width there (ignoring the foreshortening of the roll's sides). A unit
// of page rolls onto an arc of the page's width times |scaleY|; and where the cylinder's
// diameter is smaller than a mesh quad across the axis (0.02 x sqrt 2 for a turned quad), a
// quad's texture spans a chord, at most that diameter, however many turns it winds. The
// smallest radius on the page is 0.25 x |radius| x (1 - sqrt 2 / 10), and the vertex stage holds
// it at least 1e-4 from 0.
double RollNarrowing(double radius, double scaleY) {
    constexpr double kQuadWidth = 0.02 * std::numbers::sqrt2;
    const double smallest = std::max(0.25 * std::fabs(radius) * (1.0 - std::numbers::sqrt2 / 10), 1.0e-4);
    return std::min(1.0, std::fabs(scaleY)) * std::min(1.0, 2.0 * smallest / kQuadWidth);
}

}  // namespace

GpuEffectCurl::GpuEffectCurl() : GpuEffectBase(kDesc, &params, sizeof params) {
    params.iShadow = 50;
    params.dblScaleX[0] = params.dblScaleX[1] = 1.0;
    params.dblScaleY[0] = params.dblScaleY[1] = 1.0;
}

// Non-finite values fall back to a flat page of radius factor 1, unscaled, and no light.
int GpuEffectCurl::SetParams(const void* record) {
    if (GpuEffectBase::SetParams(record) != 0) return -1;
    SanitizePair(params.dblProgress, 0.0);
    SanitizePair(params.dblAngle, 0.0);
    SanitizePair(params.dblRadius, 1.0);
    SanitizePair(params.dblScaleX, 1.0);
    SanitizePair(params.dblScaleY, 1.0);
    SanitizeLight(params.fLightColR);
    SanitizeLight(params.fLightColG);
    SanitizeLight(params.fLightColB);
    return 0;
}

int GpuEffectCurl::Render() { return Draw(false); }
int GpuEffectCurl::RenderSecond() { return Draw(true); }
int GpuEffectCurl::ClearTarget() { return ClearColorAndDepth(); }

// The page (input 0), or the second picture (input 1) drawn flat with progress 0.
int GpuEffectCurl::Draw(bool second) {
    if (!targets[0].name) return -1;
    const float a = static_cast<float>(inputs[0].iWidth) / static_cast<float>(inputs[0].iHeight);
    BeginDepthPass();
    const GLuint texture = boundTex[second ? 1 : 0];
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const SamplingState saved = SaveSampling(texture);
    glGenerateMipmap(GL_TEXTURE_2D);
    const float compY = 1.5f * static_cast<float>(params.iShadow) / 100.0f + 0.3f;
    SetFloat(kCompY, compY);

    const int w = FrameWidth();
    const int h = FrameHeight();
    if (output.iGpuFieldMode == 0) {
        DrawField({0, 0, 0, 0.0f, 1.0f}, second, h, a, 0.0f);
    } else {
        // Field mode 2 places the left half by element 0 and the right half by element 1; any other
        // field mode is drawn as 1, the other way round.
        const bool mode2 = output.iGpuFieldMode == 2;
        const int split = second ? (iFieldArg > 0 ? iFieldArg : inputFieldMode[1]) : inputFieldMode[0];
        const float pageDy = split == 0 ? 0.0f : (split == 1 ? 0.75f : -0.75f) * static_cast<float>(inputs[0].iHeight);
        // A half of the target samples the whole input, or the same half of a field-split one.
        const float leftEnd = split == 0 ? 1.0f : 0.5f;
        const float rightStart = split == 0 ? 0.0f : 0.5f;
        DrawField({mode2 ? 0 : 1, 0, 2, 0.0f, leftEnd}, second, h / 2, a, pageDy);
        DrawField({mode2 ? 1 : 0, w, 1, rightStart, 1.0f}, second, h / 2, a, pageDy);
    }
    EndProgram();
    RestoreSampling(saved);
    if (second) glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glFinish();
    return 0;
}

void GpuEffectCurl::DrawField(const FieldPass& pass, bool second, int height, float aspect, float pageDy) {
    const int i = pass.element;
    const PageCurlParams& p = params;
    const double angle = AngleRadians(p.dblAngle[i]);
    glViewport(pass.x0, 0, FrameWidth(), height);
    SetInt(kField, pass.field);
    SetFloat(kScaleX, static_cast<float>(aspect * p.dblScaleX[i]));
    SetFloat(kScaleY, static_cast<float>(p.dblScaleY[i]));
    SetFloat(kProgress, second ? 0.0f : static_cast<float>(p.dblProgress[i]));
    SetFloat(kPageDy, pageDy);
    SetFloat(kRadius, static_cast<float>(p.dblRadius[i]));
    SetFloat(kAngle, static_cast<float>(angle));
    if (Location(kLightCol) != -1) glUniform4f(Location(kLightCol), p.fLightColR, p.fLightColG, p.fLightColB, 1.0f);
    // The model-view rotation reaches only the lighting; positions are turned in the vertex stage.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(static_cast<float>(-camera::kRadiansToDegrees * angle), 0.0f, 0.0f, 1.0f);
    camera::LoadFlatView(aspect);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The whole page unfiltered, then the rolled part alone, filtered, over it. The flat page
    // takes anisotropy where it shrinks unequally, the foreshortened roll wherever the flat page's
    // footprint allows it (a page scaled to a line asks for an unbounded one). Both draws sample
    // the rolled part, so where it is narrower than the flat page (a thin cylinder, a flattened
    // page), its footprint bounds the work of both.
    camera::FlatPicture page;
    page.sRange = pass.s1 - pass.s0;
    page.scaleX = p.dblScaleX[i];
    page.scaleY = p.dblScaleY[i];
    page.angle = angle;
    camera::FlatPicture rolled = page;
    // The axis lies right of the page's left corner, so some of the page rolls; the turned page
    // reaches sqrt 2 from the centre.
    const double axis = (2.0 * (second ? 0.0 : p.dblProgress[i]) - 1.0) * 1.8;
    if (axis > -std::numbers::sqrt2) rolled.scaleX *= RollNarrowing(p.dblRadius[i], p.dblScaleY[i]);
    SetFloat(kCompX, 0.0f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    camera::SetFlatAnisotropy(output, page, false, rolled);
    DrawMesh(pass.s0, pass.s1);
    SetFloat(kCompX, 1.0f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    camera::SetFlatAnisotropy(output, page, true, rolled);
    DrawMesh(pass.s0, pass.s1);
}

TESSARO_REGISTER_EFFECT(kEffectCurl, GpuEffectCurl)

}  // namespace tessaro
