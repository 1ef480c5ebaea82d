#include "effects/geometry/GpuEffectBorderCrop.h"

#include "kernel/EffectRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tessaro {
namespace {

using P = BorderCropParams;
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    FloatUniform("iBordAlpha", offsetof(P, fBordAlpha)),
    FloatUniform("iDimBordX", offsetof(P, fDimBordX)),
    FloatUniform("iDimBordY", offsetof(P, fDimBordY)),
    FloatUniform("iDimBordX2", offsetof(P, fDimBordX2)),
    FloatUniform("iDimBordY2", offsetof(P, fDimBordY2)),
    FloatUniform("iCropX1", offsetof(P, fCropX1)),
    FloatUniform("iCropY1", offsetof(P, fCropY1)),
    FloatUniform("iCropX2", offsetof(P, fCropX2)),
    FloatUniform("iCropY2", offsetof(P, fCropY2)),
    ComputedUniform("iBordColR"),  // the colour bytes / 255
    ComputedUniform("iBordColG"),
    ComputedUniform("iBordColB"),
    ComputedUniform("iBordMode", GlslType::Int),
};
enum { kColour = 10, kMode = 13 };
const EffectDesc kDesc{.fragmentId = 264, .vertexId = 263, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectBorderCrop::GpuEffectBorderCrop() : GpuEffectBase(kDesc, &params, sizeof params) {}

// A border alpha that is not finite is the zero record's, as drivers differ on what NaN blends to.
int GpuEffectBorderCrop::SetParams(const void* record) {
    if (GpuEffectBase::SetParams(record) != 0) return -1;
    if (!std::isfinite(params.fBordAlpha)) params.fBordAlpha = 0.0f;
    return 0;
}

// The colour bytes and the style, which a float record field gives truncated toward zero.
void GpuEffectBorderCrop::SetExtraUniforms(int) {
    const std::uint8_t colour[3] = {params.ucBordColR, params.ucBordColG, params.ucBordColB};
    for (int i = 0; i < 3; ++i) SetFloat(kColour + i, static_cast<float>(colour[i]) / 255.0f);
    // Every style above 3 fades and every negative one is solid, so clamping keeps the style and
    // makes the conversion defined for any float; NaN is solid.
    const float mode = std::isnan(params.fBordMode) ? 0.0f : std::clamp(params.fBordMode, -1.0f, 4.0f);
    SetInt(kMode, static_cast<int>(mode));
}

TESSARO_REGISTER_EFFECT(kEffectBorderCrop, GpuEffectBorderCrop)

}  // namespace tessaro
