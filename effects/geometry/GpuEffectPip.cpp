#include "effects/geometry/GpuEffectPip.h"

#include "effects/geometry/Camera.h"

#include "kernel/EffectRegistry.h"

#include <algorithm>
#include <cmath>

namespace tessaro {
namespace {

enum { kScaleX, kScaleY };
const Uniform kUniforms[] = {
    ComputedUniform("iCurScaleX", GlslType::Float),
    ComputedUniform("iCurScaleY", GlslType::Float),
};
const EffectDesc kDesc{.fragmentId = 206, .vertexId = 207, .uniforms = kUniforms,
                       .useMipmaps = true, .extraInputs = true};

// The quad is stretched by the same fixed aspect the camera uses, whatever the picture's own.
constexpr float kAspect = 2.0f;
// gluPerspective needs 0 < fovy < 180.
constexpr double kMinFovy = 0.001;
constexpr double kMaxFovy = 179.999;

// Radians to the reversed angle in degrees that glRotate takes, reduced to one turn.
float Degrees(double radians) {
    return static_cast<float>(std::fmod(-camera::kRadiansToDegrees * radians, 360.0));
}

}  // namespace

GpuEffectPip::GpuEffectPip() : GpuEffectBase(kDesc, &params, sizeof params) {}

// Non-finite values fall back to the neutral placement.
int GpuEffectPip::SetParams(const void* record) {
    if (GpuEffectBase::SetParams(record) != 0) return -1;
    for (auto* pair : {&params.dblRotX, &params.dblRotY, &params.dblRotZ, &params.dblPosX,
                       &params.dblPosY, &params.dblPerspective}) {
        SanitizePair(*pair, 0.0);
    }
    for (auto* pair : {&params.dblDistance, &params.dblScaleX, &params.dblScaleY}) {
        SanitizePair(*pair, 1.0);
    }
    return 0;
}

// Element 0 of the pairs only: the untransformed picture is sampled without filtering.
bool GpuEffectPip::IsNeutral() const {
    const auto small = [](double v) { return std::fabs(v) < 0.0001; };
    const auto one = [](double v) { return v > 0.9999 && v < 1.0001; };
    const PerspectiveParams& p = params;
    return small(p.dblRotX[0]) && small(p.dblRotY[0]) && small(p.dblRotZ[0]) && small(p.dblPosX[0]) &&
           small(p.dblPosY[0]) && small(p.dblPerspective[0]) && one(p.dblScaleX[0]) && one(p.dblScaleY[0]);
}

// The frame and field 2 are placed by element 0 of every pair, field 1 by element 1.
void GpuEffectPip::SetExtraUniforms(int field) {
    const int i = field == 1 ? 1 : 0;
    const PerspectiveParams& p = params;
    SetFloat(kScaleX, static_cast<float>(kAspect * p.dblScaleX[i]));
    SetFloat(kScaleY, static_cast<float>(p.dblScaleY[i]));
    const float fovy = static_cast<float>(std::clamp(camera::kFovy + 50.0 * p.dblPerspective[i], kMinFovy, kMaxFovy));
    camera::LoadPerspective(fovy, kAspect);
    glTranslatef(static_cast<float>(p.dblPosX[i] / 300), static_cast<float>(p.dblPosY[i] / 300),
                 static_cast<float>(1.95 * p.dblPerspective[i] - 3 * p.dblDistance[i]));
    glRotatef(Degrees(p.dblRotZ[i]), 0.0f, 0.0f, 1.0f);
    glRotatef(Degrees(1000 * p.dblRotX[i]), 1.0f, 0.0f, 0.0f);
    glRotatef(Degrees(1000 * p.dblRotY[i]), 0.0f, 1.0f, 0.0f);
}

int GpuEffectPip::Render() {
    if (!targets[0].name) return -1;
    BeginTargetPass();
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    UseProgramOrTexturing();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, boundTex[0]);
    const SamplingState saved = SaveSampling(boundTex[0]);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    const bool neutral = IsNeutral();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, neutral ? GL_NEAREST : GL_LINEAR);
    if (neutral) {
        // Only the distance places the untransformed picture: a flat, even scale of the picture.
        camera::FlatPicture picture;
        picture.sRange = output.iGpuFieldMode != 0 && inputFieldMode[0] != 0 ? 0.5 : 1.0;
        picture.depth = 3 * params.dblDistance[0] - 1.95 * params.dblPerspective[0];
        camera::SetFlatAnisotropy(output, picture, false);
    } else {
        SetAnisotropy(true);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawFrameOrFieldsSplitUV();
    EndProgram();
    RestoreSampling(saved);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glFinish();
    return 0;
}

// The second picture (unit 1) undistorted over the whole target: the mesh seen by the camera
// that the neutral placement uses, with the first source's aspect.
int GpuEffectPip::RenderSecond() {
    if (!targets[0].name) return -1;
    const float a = static_cast<float>(inputs[0].iWidth) / static_cast<float>(inputs[0].iHeight);
    BeginDepthPass();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, boundTex[1]);
    const SamplingState saved = SaveSampling(boundTex[1]);
    const int secondFieldMode = iFieldArg > 0 ? iFieldArg : inputFieldMode[1];
    const float split = output.iGpuFieldMode != 0 && secondFieldMode != 0 ? 0.5f : 1.0f;
    camera::FlatPicture picture;
    picture.sRange = split;
    camera::SetFlatAnisotropy(output, picture, false);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    SetFloat(kScaleX, a);
    SetFloat(kScaleY, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera::LoadFlatView(a);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const int w = FrameWidth();
    const int h = FrameHeight();
    if (output.iGpuFieldMode == 0) {
        glViewport(0, 0, w, h);
        DrawMesh(0.0f, 1.0f);
    } else {
        // Field 1 on the left, field 2 on the right, for every field mode; a field-split second
        // picture gives each half its own field.
        glViewport(0, 0, w, h / 2);
        DrawMesh(0.0f, split);
        glViewport(w, 0, w, h / 2);
        DrawMesh(1.0f - split, 1.0f);
    }
    EndProgram();
    RestoreSampling(saved);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glFinish();
    return 0;
}

int GpuEffectPip::ClearTarget() { return ClearColorAndDepth(); }

TESSARO_REGISTER_EFFECT(kEffectPip, GpuEffectPip)

}  // namespace tessaro
