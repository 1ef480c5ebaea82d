#include "effects/geometry/GpuEffectFishEye.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = FishEyeParams;
const Uniform kUniforms[] = {
    FloatUniform("iAmount", offsetof(P, fAmount)),
    DoubleUniform("curTime", offsetof(P, dblTime)),
    SelectorUniform("iCurFrame"),
};
// Mipmaps and anisotropy keep the squeezed parts of the lens smooth.
const EffectDesc kDesc{.fragmentId = 249, .vertexId = 248, .uniforms = kUniforms, .useMipmaps = true};

constexpr float kNeutralAmount = 39.0f;
// The shader draws every larger amount as this one (its tangent reaches a quarter turn at 104).
constexpr double kMaxAmount = 103.9;
// Source texels per pixel along a footprint's long axis beyond which the lens is sampled without
// anisotropy: some drivers probe every texel of that axis, and the steep rim of a strong lens on a
// picture far from square asks for tens of thousands.
constexpr double kMaxAnisotropicFootprint = 256.0;

// The steepest stretch of the lens, texture units per texture unit: the fish-eye's at the
// corners, the pincushion's at the centre (the shader's formulas differentiated).
double SteepestStretch(float amount) {
    const double distortion = std::min<double>(amount, kMaxAmount) / 130 - 0.3;
    const double half = std::sqrt(0.5);
    const double power = 2 * std::numbers::pi / (2 * half) * (0.5 / (1 - distortion) - 0.5);
    if (power > 0) return std::max(1.0, 2 * half * power / std::sin(2 * half * power));
    if (power < 0) return std::max(1.0, -10 * power * 0.5 / std::atan(-10 * power * 0.5));
    return 1.0;
}

}  // namespace

GpuEffectFishEye::GpuEffectFishEye() : GpuEffectBase(kDesc, &params, sizeof params) {}

int GpuEffectFishEye::SetParams(const void* record) {
    if (GpuEffectBase::SetParams(record) != 0) return -1;
    if (!std::isfinite(params.fAmount)) params.fAmount = kNeutralAmount;
    return 0;
}

// Our own input takes anisotropy while the footprint it asks for stays bounded. Distances are in
// texture units, so on a picture far from square the lens's radial stretch turns a pixel step
// across into one along the other axis, scaled by the viewport's proportions.
int GpuEffectFishEye::Render() {
    if (boundTex[0] == inputTex[0]) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, boundTex[0]);
        const Shape texture = BoundTextureShape();
        const bool fields = output.iGpuFieldMode != 0;
        const double width = std::max(FrameWidth(), 1);
        const double height = std::max(fields ? FrameHeight() / 2 : FrameHeight(), 1);
        const double across = texture.width * (fields ? 0.5 : 1.0) / width;
        const double down = texture.height / height;
        const double stretch = SteepestStretch(params.fAmount);
        const double footprint =
            std::max(across, down) * (stretch + (stretch - 1) * std::max(width / height, height / width));
        SetAnisotropy(footprint <= kMaxAnisotropicFootprint);
    }
    return RenderDefault();
}

TESSARO_REGISTER_EFFECT(kEffectFishEye, GpuEffectFishEye)

}  // namespace tessaro
