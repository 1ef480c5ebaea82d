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

constexpr int kTapsFragmentId = 401;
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

// Whether the texture bound on the active unit reads single texels: nearest both ways, so a
// biased read never reaches another level and a tap never mixes its neighbours.
bool SamplesNearest() {
    GLint minFilter = 0, magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    return minFilter == GL_NEAREST && magFilter == GL_NEAREST;
}

// Texture coordinate of the tile grid at quad position q (one axis): the centre tile runs from 0
// to 1, the outer ones from 0 at their outer edge to -1 at the centre tile.
double TileCoord(double q) { return q < -1.0 ? -(q + 3.0) / 2.0 : q > 1.0 ? -(q - 1.0) / 2.0 : (q + 1.0) / 2.0; }

// Whether no read of a pass across `width` pixels, its quad scaled by 1 / `shrink` (the tile
// grid) or by `grow` (the plain quad), falls within rounding of a texel edge. The rasteriser's
// coordinate differs from row to row by rounding, so at an edge the 2-D pass reads one texel in
// some rows and its neighbour in others, which a sum along one row cannot follow.
bool ClearOfTexelEdges(int width, double shrink, double grow) {
    constexpr double kRounding = 1.0 / 1024.0;
    for (int x = 0; x < width; ++x) {
        const double ndc = 2.0 * (x + 0.5) / width - 1.0;
        const double u = shrink != 0.0 ? TileCoord(ndc / shrink) : 0.5 + ndc * grow / 2.0;
        const double p = u * width;
        if (std::abs(p - std::round(p)) < kRounding) return false;
    }
    return true;
}

int Clamp(double v, int n) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(n))); }

}  // namespace

GpuEffectBlur::GpuEffectBlur() : GpuEffectBase(kDesc, &params, sizeof params) {}

int GpuEffectBlur::Init() {
    if (isInitialized == 1) return 0;
    GpuEffectBase::Init();
    tapsProgram = BuildOwnProgram(kTapsFragmentId, kDesc.vertexId);
    if (tapsProgram) {
        tapsFrame = glGetUniformLocation(tapsProgram, "fCurFrame");
        SetSamplerUnits(tapsProgram, {"source", "grid"});
        tapsAcross = glGetUniformLocation(tapsProgram, "across");
        tapsDown = glGetUniformLocation(tapsProgram, "down");
        tapsEdges = glGetUniformLocation(tapsProgram, "edgeColumns");
        tapsCount = glGetUniformLocation(tapsProgram, "taps");
        tapsRows = glGetUniformLocation(tapsProgram, "alongRows");
        tapsTileGrid = glGetUniformLocation(tapsProgram, "fTileGrid");
        tapsScaleX = glGetUniformLocation(tapsProgram, "iCurScaleX");
        tapsScaleY = glGetUniformLocation(tapsProgram, "iCurScaleY");
    }
    return 0;
}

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

void GpuEffectBlur::DrawGrid(void (*draw)(), const Region& r) {
    const int w = FrameWidth();
    const int fields = output.iGpuFieldMode ? 2 : 1;
    for (int f = 0; f < fields; ++f) {
        if (fields == 1) {
            SetupFrame();
        } else if (f == 0) {
            SetupField1();
        } else {
            SetupField2();
        }
        glScissor(f * w + r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        draw();
    }
}

void GpuEffectBlur::DrawTapFields(void (*draw)(), const Region& r, bool wholeColumns) {
    const int w = FrameWidth(), h = output.iGpuFieldMode ? FrameHeight() / 2 : FrameHeight();
    const int fields = output.iGpuFieldMode ? 2 : 1;
    for (int f = 0; f < fields; ++f) {
        const int selector = fields == 1 ? 0 : f + 1;
        glUniform1f(tapsFrame, static_cast<float>(selector));
        SetViewport(selector);
        if (wholeColumns) {
            glScissor(f * w + r.x0, 0, r.x1 - r.x0, h);
        } else {
            glScissor(f * w + r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        }
        draw();
    }
}

void GpuEffectBlur::SetWeights(GLint location, int taps, float sigma) {
    // exp(-x² / 2σ²) of the 2-D pass, in single precision as the shader has it, normalised.
    float w[8] = {};
    const int half = taps / 2;
    double total = 0.0;
    for (int i = 0; i <= half; ++i) {
        const auto x = static_cast<float>(i);
        w[i] = std::exp(-(x * x) / (2.0f * sigma * sigma));
        total += (i == 0 ? 1.0 : 2.0) * w[i];
    }
    for (float& v : w) v = static_cast<float>(v / total);
    glUniform1fv(location, 8, w);
}

void GpuEffectBlur::DrawSeparable(void (*draw)(), int taps, float scaleX, float scaleY, GLint wrapT,
                                  const Region& region, bool edges) {
    GLint source = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &source);
    RenderTarget* const into = pCurTarget;
    RenderTarget* const sums = FloatTarget();
    glUseProgram(tapsProgram);
    glUniform1i(tapsCount, taps);
    glUniform1f(tapsTileGrid, wrapT == GL_REPEAT ? 1.0f : 0.0f);
    glUniform1f(tapsScaleX, scaleX);
    glUniform1f(tapsScaleY, scaleY);
    SetWeights(tapsAcross, taps, std::max(params.dblPar1, 0.0001f) / 10.0f);
    SetWeights(tapsDown, taps, std::max(params.dblPar2, 0.0001f) / 10.0f);

    BindTarget(sums);
    glUniform1f(tapsRows, 1.0f);
    DrawTapFields(draw, region, true);

    BindTarget(into);
    if (edges) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(source));
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, sums->colorTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    glUniform1f(tapsRows, 0.0f);
    glUniform1f(tapsEdges, edges ? 1.0f : 0.0f);
    DrawTapFields(draw, region, false);
    if (edges) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(source));
    glUseProgram(hProgram);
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
    const bool fast = tapsProgram && !ReferencePasses();
    void (*const quad)() = [] { DrawQuad(0.0f, 1.0f); };

    // The grow reads the blurred shrink only about its centre, sx by sy of the picture plus its
    // taps; the blur in place needs that part, the shrink that part and the blur's taps around it.
    // With factors above 1 (negative amounts) the grow leaves the shrink's border in place, and
    // everything is drawn.
    const int w = FrameWidth(), h = output.iGpuFieldMode ? FrameHeight() / 2 : FrameHeight();
    Region blurPart{0, 0, w, h}, shrinkPart = blurPart;
    if (fast && sx > 0.0 && sx <= 1.0 && sy > 0.0 && sy <= 1.0) {
        const int margin = blurTaps[quality] / 2 + 2;
        blurPart = {Clamp(std::floor(w * (1.0 - sx) / 2.0) - margin, w),
                    Clamp(std::floor(h * (1.0 - sy) / 2.0) - margin, h),
                    Clamp(std::ceil(w * (1.0 + sx) / 2.0) + margin, w),
                    Clamp(std::ceil(h * (1.0 + sy) / 2.0) + margin, h)};
        shrinkPart = {Clamp(blurPart.x0 - margin, w), Clamp(blurPart.y0 - margin, h),
                      Clamp(blurPart.x1 + margin, w), Clamp(blurPart.y1 + margin, h)};
    }
    if (fast) glEnable(GL_SCISSOR_TEST);

    // Shrink from the source into the current target. The tiles need repeat wrapping; the source
    // (perhaps another effect's target) gets its own wrap modes back straight after.
    GLint wrapS = GL_MIRRORED_REPEAT, wrapT = GL_MIRRORED_REPEAT;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    GLint sourceWidth = 0, sourceHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &sourceWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &sourceHeight);
    const bool rowsOfSource = fast && SamplesNearest() && sourceWidth == pCurTarget->shape.width &&
                              sourceHeight == pCurTarget->shape.height;
    if (rowsOfSource) {
        DrawSeparable(DrawTileGrid, shrinkTaps[quality], Finite(sx), Finite(sy), GL_REPEAT, shrinkPart,
                      !ClearOfTexelEdges(w, sx, 0.0));
    } else {
        SetTaps(shrinkTaps[quality]);
        SetPass(2.0f, Finite(sx), Finite(sy), true);
        if (fast) {
            DrawGrid(DrawTileGrid, shrinkPart);
        } else {
            DrawFrameOrFields(DrawTileGrid);
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);

    // Blur in place, grow back, smooth; no clears between passes.
    NextPingPongPass();
    if (fast) {
        DrawSeparable(quad, blurTaps[quality], 1.0f, 1.0f, GL_MIRRORED_REPEAT, blurPart, false);
        NextPingPongPass();
        const Region whole{0, 0, w, h};
        DrawSeparable(quad, blurTaps[quality], Finite(1.0 / sx), Finite(1.0 / sy), GL_MIRRORED_REPEAT, whole,
                      !ClearOfTexelEdges(w, 0.0, sx));
        NextPingPongPass();
        DrawSeparable(quad, 9, 1.0f, 1.0f, GL_MIRRORED_REPEAT, whole, false);
        glDisable(GL_SCISSOR_TEST);
    } else {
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
    }
    EndDefaultPass();
    return 0;
}

TESSARO_REGISTER_EFFECT(kEffectBlur, GpuEffectBlur)

}  // namespace tessaro
