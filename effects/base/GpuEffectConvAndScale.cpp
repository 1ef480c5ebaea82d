#include "effects/base/GpuEffectConvAndScale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = ConvertAndScaleParams;
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    IntAsFloatUniform("iconvFlags", offsetof(P, iconvFlags)),
    IntAsFloatUniform("iDeinterlaceOnField", offsetof(P, iDeinterlaceOnField)),
    IntAsFloatUniform("isToClearAlpha", offsetof(P, isToClearAlpha)),
};
// Mipmapped input: the trilinear, anisotropic filtering is what scales.
const EffectDesc kDesc{.fragmentId = 293, .vertexId = 294, .uniforms = kUniforms, .useMipmaps = true};

struct TexRect {
    float s0 = 0.0f, s1 = 1.0f, t0 = 0.0f, t1 = 1.0f;
};

TexRect CropRect(const P& p) {
    TexRect r;
    if (p.iSrcWidth > 0 && p.iSrcHeight > 0 && p.iDstWidth > 0 && p.iDstHeight > 0) {
        // Even rows keep the low 20 bits, rounded down to even.
        const int y0 = p.isEvenRows ? p.iCropY0 & 0xFFFFE : p.iCropY0;
        const int y1 = p.isEvenRows ? p.iCropY1 & 0xFFFFE : p.iCropY1;
        const auto ratio = [](int n, int d) { return static_cast<float>(static_cast<double>(n) / d); };
        r.s0 = ratio(p.iCropX0, p.iSrcWidth);
        r.s1 = ratio(p.iCropX1, p.iSrcWidth);
        r.t0 = ratio(y0, p.iSrcHeight);
        r.t1 = ratio(y1, p.iSrcHeight);
    }
    if (p.iYuy2) std::swap(r.t0, r.t1);
    return r;
}

void DrawTexRect(const TexRect& r) {
    glBegin(GL_QUADS);
    glTexCoord2f(r.s0, r.t0);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(r.s1, r.t0);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(r.s1, r.t1);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(r.s0, r.t1);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

}  // namespace

bool GpuEffectConvAndScale::IsPackedYuv(std::uint32_t fourcc) {
    return fourcc == kFourCcUyvy || fourcc == kFourCcYuy2 || fourcc == kFourCcYvyu;
}

GpuEffectConvAndScale::GpuEffectConvAndScale() : GpuEffectBase(kDesc, &params, sizeof params) {
    params.isToClearAlpha = 1;
}

int GpuEffectConvAndScale::SetPixelLayout(std::uint32_t fourcc) {
    isLumaUpload = isYuy2 = isPackedYuv = 0;
    if (!IsPackedYuv(fourcc)) return 0;
    isPackedYuv = isLumaUpload = 1;
    isYuy2 = fourcc == kFourCcYuy2 ? 1 : 0;
    return 1;
}

int GpuEffectConvAndScale::UploadSource(GpuCpuBuffer* source) {
    // Single-channel rows are w bytes long: unpadded, so that widths other than multiples of 4
    // neither shear nor read past the host's rows.
    if (isLumaUpload) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int status = UploadInput(source);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return status;
}

// Texels of the source per target pixel, across and down, for the crop and rectangle of this
// call (the same in frame and field passes).
Footprint GpuEffectConvAndScale::PixelFootprint() const {
    const TexRect crop = CropRect(params);
    const Viewport v = PassViewport(0);
    const float lines = static_cast<float>(isPackedYuv ? inputs[0].iHeight / 2 : inputs[0].iHeight);
    const float across = std::abs(crop.s1 - crop.s0) * static_cast<float>(inputs[0].iWidth) /
                         static_cast<float>(std::max(v.width, 1));
    const float down = std::abs(crop.t1 - crop.t0) * lines / static_cast<float>(std::max(v.height, 1));
    return {std::max(across, down), std::min(across, down)};
}

// A source on the GPU is a producer's target, sampled nearest without mipmaps; for this pass it is
// filtered like our own input, so chained and unchained pictures scale alike, and gets its own
// state back afterwards.
int GpuEffectConvAndScale::Render() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, boundTex[0]);
    const SamplingState borrowed = SaveSampling(boundTex[0]);
    if (borrowed.texture) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // Anisotropic filtering only matters where the picture shrinks more in one direction than in
    // the other; elsewhere it stays off, as some drivers' anisotropic sampling blurs even unscaled
    // pictures.
    const Footprint footprint = PixelFootprint();
    SetFootprintAnisotropy(ShrinksUnequally(footprint), footprint, BoundTextureShape());
    const int status = RenderDefault();
    RestoreSampling(borrowed);
    return status;
}

GpuEffectConvAndScale::Viewport GpuEffectConvAndScale::PassViewport(int field) const {
    const float w = static_cast<float>(FrameWidth());
    const float h = static_cast<float>(FrameHeight());
    const bool placed = params.iDstWidth > 0 && params.iDstHeight > 0;
    const float scaleY = field == 0 ? 1.0f : 0.5f;
    const float x0 = placed ? static_cast<float>(params.iDstX0) : 0.0f;
    const float x1 = placed ? static_cast<float>(params.iDstX1) : w;
    const float y0 = placed ? static_cast<float>(params.iDstY0) * scaleY : 0.0f;
    const float y1 = placed ? static_cast<float>(params.iDstY1) * scaleY : h * scaleY;
    const float left = field == 2 ? w + x0 : x0;
    // Truncated as the viewport wants them; rectangles far beyond any target stay within int.
    const auto truncate = [](float v) { return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f)); };
    return {truncate(left), truncate(y0), truncate(x1 - x0), truncate(y1 - y0)};
}

// An empty or reversed rectangle keeps the pass's default viewport and draws nothing.
void GpuEffectConvAndScale::SetupPlaced(int field) {
    SetupPass(field);
    const Viewport v = PassViewport(field);
    if (!v.Empty()) glViewport(v.x, v.y, v.width, v.height);
}

int GpuEffectConvAndScale::SetupFrame() {
    SetupPlaced(0);
    return 0;
}
int GpuEffectConvAndScale::SetupField1() {
    SetupPlaced(1);
    return 0;
}
int GpuEffectConvAndScale::SetupField2() {
    SetupPlaced(2);
    return 0;
}

int GpuEffectConvAndScale::DrawPasses() { return DrawCropQuad(); }

// DrawFrameOrFields with the crop as the quad's texture rectangle.
int GpuEffectConvAndScale::DrawCropQuad() {
    const TexRect crop = CropRect(params);
    const auto pass = [&](int field) {
        if (field == 0) SetupFrame();
        else if (field == 1) SetupField1();
        else SetupField2();
        if (!PassViewport(field).Empty()) DrawTexRect(crop);
    };
    if (output.iGpuFieldMode == 0) {
        pass(0);
    } else {
        pass(1);
        pass(2);
    }
    return 0;
}

TESSARO_REGISTER_EFFECT(kEffectConvAndScale, GpuEffectConvAndScale)

}  // namespace tessaro
