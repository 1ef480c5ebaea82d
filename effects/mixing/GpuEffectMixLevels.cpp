/*
 * Stacks layers one call at a time into a composite in targets[0] and, when asked, into the cells
 * of a multi-view in targets[1]. Begin prepares and clears the targets and notes the composite's
 * shape; each Add then binds one layer and blends it over what is already there, so the order of
 * calls is the stacking order. Get publishes the composite without drawing, and End reads the
 * targets back into memory. Add, Get and End draw or read nothing until targets[0] exists, and
 * they leave the composite as the current and last target.
 */
#include "effects/mixing/GpuEffectMixLevels.h"

#include "kernel/EffectRegistry.h"
#include "kernel/TessaroKernel.h"

#include <algorithm>
#include <cstring>

namespace tessaro {
namespace {

enum { kSelType = 1 };
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    ComputedUniform("iSelType"),  // 0 in the main pass, the layer's selection in the multi-view
};
const EffectDesc kDesc{.fragmentId = 254, .vertexId = 255, .uniforms = kUniforms, .extraInputs = true};

// Thirds as the single-precision values the grid is laid out with.
constexpr float kThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;

}  // namespace

GpuEffectMixLevels::GpuEffectMixLevels() : GpuEffectBase(kDesc, &settings, sizeof settings) {
    readBackOrder = GL_RGBA;
}

int GpuEffectMixLevels::SetParams(const void* params) {
    if (!params) return -1;
    const auto& d = *static_cast<const MixLayersData*>(params);
    // The values go into Settings by position, so this order must follow its declaration.
    settings = Settings{d.iCellIndex, d.isAdditive, d.isNoMainOut, d.valBackColor, d.isMultiView,
                        d.iLayoutCells, d.iReserved9, d.iSelType};
    return 0;
}

void GpuEffectMixLevels::SetExtraUniforms(int) {
    SetFloat(kSelType, multiViewPass ? static_cast<float>(settings.iSelType) : 0.0f);
}

// Clears the target pCurTarget points at, so callers choose it first.
int GpuEffectMixLevels::ClearToColor(std::uint32_t packed) {
    if (!targets[0].name) return -1;
    BeginTargetPass();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // The lowest byte is red and the highest alpha: 0xFF0000FF gives red 1, green 0, blue 0, alpha
    // 1.
    const auto channel = [&](int byte) { return static_cast<float>((packed >> (8 * byte)) & 0xFFu) / 255.0f; };
    glClearColor(channel(0), channel(1), channel(2), channel(3));
    glClear(GL_COLOR_BUFFER_BIT);
    return 0;
}

int GpuEffectMixLevels::ClearTarget() { return ClearToColor(0); }

void GpuEffectMixLevels::BuildCells() {
    // Cells the layout does not fill stay all zero. CellCorners turns such a cell into a quad with
    // all its corners at (-1, -1), which covers no pixels, so a layer sent there does not show.
    std::memset(cells, 0, sizeof cells);
    const auto set = [&](int i, float x0, float x1, float y0, float y1) {
        cells[i][0] = x0;
        cells[i][1] = x1;
        cells[i][2] = y0;
        cells[i][3] = y1;
    };
    const float columns[4] = {0.0f, kThird, kTwoThirds, 1.0f};
    switch (settings.iLayoutCells) {
    case 1:
        set(0, 0.0f, 1.0f, 0.0f, 1.0f);
        break;
    // Cells are x0, x1, y0, y1 in units of the target, y upwards. Both cells here are half as wide
    // and half as high as the target, which keeps its proportions and leaves a quarter empty above
    // and below.
    case 2:
        set(0, 0.0f, 0.5f, 0.25f, 0.75f);
        set(1, 0.5f, 1.0f, 0.25f, 0.75f);
        break;
    case 3:
    case 4:
        set(0, 0.0f, 0.5f, 0.5f, 1.0f);
        set(1, 0.5f, 1.0f, 0.5f, 1.0f);
        set(2, 0.0f, 0.5f, 0.0f, 0.5f);
        set(3, 0.5f, 1.0f, 0.0f, 0.5f);
        break;
    case 5:
    case 6:
        // Column c fills cell c in the upper row and c + 3 in the lower, so cell 4 is the lower
        // middle one. The rows are a third high and meet at mid-height.
        for (int c = 0; c < 3; ++c) {
            set(c, columns[c], columns[c + 1], 0.5f, 0.8333334f);
            set(c + 3, columns[c], columns[c + 1], 0.1666667f, 0.5f);
        }
        break;
    case 7:
    case 8:
    case 9:
        for (int c = 0; c < 3; ++c) {
            set(c, columns[c], columns[c + 1], kTwoThirds, 1.0f);
            set(c + 3, columns[c], columns[c + 1], kThird, kTwoThirds);
            set(c + 6, columns[c], columns[c + 1], 0.0f, kThird);
        }
        break;
    default:
        break;
    }
}

GpuEffectMixLevels::Corners GpuEffectMixLevels::CellCorners() const {
    const int i = settings.iCellIndex;
    // An index outside the grid fills the whole target, and the test also keeps the array reads
    // below in range.
    if (i < 0 || i > 8) return {-1.0f, -1.0f, 1.0f, 1.0f};
    // Viewport units to clip coordinates, in double precision as the grid is defined.
    const auto clip = [](float v) { return static_cast<float>(2.0 * static_cast<double>(v) - 1.0); };
    // The indices run 0, 2, 1, 3 because a cell stores both x values first while Corners takes x0,
    // y0, x1, y1. In layout 2, cell 1 (0.5 to 1 across, 0.25 to 0.75 up) becomes (0, -0.5) to (1,
    // 0.5).
    return {clip(cells[i][0]), clip(cells[i][2]), clip(cells[i][1]), clip(cells[i][3])};
}

void GpuEffectMixLevels::DrawLayer(const Corners& c) {
    const auto quad = [&] {
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(c.x0, c.y0);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(c.x1, c.y0);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(c.x1, c.y1);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(c.x0, c.y1);
        glEnd();
    };
    // In a field layout the same quad is drawn once after each field's setup, so every layer lands
    // in both fields.
    if (output.iGpuFieldMode == 0) {
        SetupFrame();
        quad();
    } else {
        SetupField1();
        quad();
        SetupField2();
        quad();
    }
}

int GpuEffectMixLevels::Render() {
    if (!targets[0].name) return -1;
    // Rebuilt for every layer, as each Add replaces the settings and with them the layout.
    if (settings.isMultiView) BuildCells();
    pCurTarget = &targets[0];
    BindTarget(pCurTarget);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // The target is not cleared here, so the layer blends with those before it. Shader output of
    // 0.8 at alpha 0.5 over 0.4 gives 0.8 when additive (0.4 + 0.4) and 0.6 otherwise (0.4 + 0.2).
    glBlendFunc(GL_SRC_ALPHA, settings.isAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    UseProgramOrTexturing();
    {
        PassSampling sampling(*this, 1);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (!settings.isNoMainOut) {
            // SetExtraUniforms chooses iSelType by this flag, so it must be set before the layer
            // is drawn.
            multiViewPass = false;
            BindTarget(&targets[0]);
            DrawLayer({-1.0f, -1.0f, 1.0f, 1.0f});
        }
        if (settings.isMultiView && targets[1].name) {
            multiViewPass = true;
            BindTarget(&targets[1]);
            DrawLayer(CellCorners());
        }
        // The composite, not the multi-view, is what a chained effect reads.
        pLastTarget = &targets[0];
        // Puts the ordinary factors back, so an additive layer does not leave GL_ONE set for later
        // drawing.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        FinishPass(1);
    }
    return 0;
}

void GpuEffectMixLevels::KeepCompositeLast() {
    pCurTarget = &targets[0];
    pLastTarget = &targets[0];
}

int GpuEffectMixLevels::Begin(const MixLayersData& d, int fieldLayout) {
    if (IsValidRecord(d.pMainBuffer, fieldLayout, kernel ? kernel->MaxTextureSize() : 0)) {
        iFieldArg = fieldLayout;
        // Copies: the host's record changes only by the publication below.
        GpuCpuBuffer source = *d.pMainBuffer;
        GpuCpuBuffer destination = *d.pMainBuffer;
        Prepare1(&source, &destination);
        // Taken before the publication, which may change the record; BindLayer compares later
        // layers with this shape.
        mainShape = GpuShape(*d.pMainBuffer, fieldLayout);
        PublishResult(d.pMainBuffer);
        pCurTarget = &targets[0];
        ClearTarget();
    }
    if (d.isMultiView) {
        pCurTarget = &targets[1];
        if (ClearToColor(d.valBackColor) == 0) PublishResult(d.pMultiViewBuffer);
    }
    KeepCompositeLast();
    return 0;
}

// A memory layer of the main shape goes into the texture Begin made; one of another shape into
// a texture of its own shape (slots 1 and 2, kept while their shapes recur), stretched like a
// GPU-resident layer.
bool GpuEffectMixLevels::BindLayer(GpuCpuBuffer* layer) {
    const Shape shape = GpuShape(*layer, iFieldArg);
    if (IsOnGpu(layer) || shape == mainShape) {
        UploadInput(layer);
        BindInput(layer);
    } else {
        // A slot that already has this shape wins; otherwise the one used longer ago is replaced.
        // With uses 5 and 7, slot 1 gives way.
        int slot = spareShape[1] == shape ? 1 : spareShape[2] == shape ? 2
                 : spareUse[1] <= spareUse[2] ? 1 : 2;
        SetInput(layer, slot);
        spareShape[slot] = shape;
        spareUse[slot] = ++layerCount;
        if (!layer->pPixels || !inputTex[slot]) return false;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, inputTex[slot]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, shape.width, shape.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        layer->pPixels);
        InputChanged(slot);
        // The texture belongs to a spare slot but is sampled on unit 0, so the entries for input 0
        // are set to describe it.
        boundTex[0] = inputTex[slot];
        inputFieldMode[0] = shape.fieldMode;
    }
    // The composite cannot be drawn onto itself.
    return boundTex[0] && boundTex[0] != targets[0].colorTex && boundTex[0] != targets[1].colorTex;
}

int GpuEffectMixLevels::Add(const MixLayersData& d) {
    SetParams(&d);
    GpuCpuBuffer* layer = d.pLayerBuffer;
    if (!d.pMainBuffer || !targets[0].name ||
        !IsValidRecord(layer, iFieldArg, kernel ? kernel->MaxTextureSize() : 0)) {
        return 0;
    }
    // Memory the host states is never read past.
    if (StatesTooLittleMemory(*layer, 4)) {
        return Fail("Mix_AddMixLayer: the layer states %d bytes of memory, less than its %d x %d picture",
                    layer->iCpuSize, layer->iWidth, layer->iHeight);
    }
    BeginCall(&layer, 1);
    // A layer that cannot be bound is skipped, yet the calls below still run and the composite is
    // published as it stood.
    if (BindLayer(layer)) Render();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    EndCall();
    KeepCompositeLast();
    PublishResult(d.pMainBuffer);
    return 0;
}

int GpuEffectMixLevels::Get(const MixLayersData& d) {
    if (!d.pMainBuffer || !targets[0].name) return 0;
    KeepCompositeLast();
    PublishResult(d.pMainBuffer);
    return 0;
}

// Reads a target as it stands (GL_RGBA: the bytes keep the order of the layers) into a buffer of
// the target's shape; the buffer's versions are left alone.
int GpuEffectMixLevels::ReadTarget(RenderTarget* target, GpuCpuBuffer* buffer) {
    pLastTarget = target;
    if (!buffer->pPixels) return -1;
    const Shape shape = GpuShape(*buffer, iFieldArg);
    // The picture is not scaled to fit: a buffer of another size is refused.
    if (shape.width != target->shape.width || shape.height != target->shape.height) return -1;
    // Widened before multiplying, since 32768 x 32768 x 4 is 4294967296, beyond 32 bits. A
    // negative iCpuSize brings the count down to 0.
    std::int64_t n = std::int64_t{shape.width} * shape.height * 4;
    // The whole picture when the host states no size (iCpuSize 0), otherwise at most iCpuSize
    // bytes, so a buffer the host declares smaller is never written past.
    if (buffer->iCpuSize != 0) n = std::min<std::int64_t>(n, std::max(buffer->iCpuSize, 0));
    BindTarget(target);
    return ReadInto(shape, GL_RGBA, buffer->pPixels, n);
}

int GpuEffectMixLevels::End(const MixLayersData& d) {
    if (!targets[0].name) return 0;
    if (d.pMainBuffer) {
        PreReadBack();
        pCurTarget = &targets[0];
        ReadTarget(&targets[0], d.pMainBuffer);
    }
    if (d.isMultiView && d.pMultiViewBuffer && targets[1].name) {
        pCurTarget = &targets[1];
        ReadTarget(&targets[1], d.pMultiViewBuffer);
    }
    // ReadTarget moves pLastTarget to whatever it read, so the composite is put back after the
    // multi-view.
    KeepCompositeLast();
    return 0;
}

TESSARO_REGISTER_EFFECT(kEffectMixLevels, GpuEffectMixLevels)

}  // namespace tessaro
