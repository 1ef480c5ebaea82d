#include "tests/effects/mixing/CpuSampling.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tessaro::test {
namespace {

using MixLevels = EngineTest;

// Blends a layer colour onto a stored 8-bit pixel as the target does: source factor alpha,
// destination factor one (additive) or one minus alpha, the same for the alpha channel.
void Blend(std::uint8_t* dst, const Vec4& src, bool additive) {
    for (int k = 0; k < 4; ++k) {
        const float d = dst[k] / 255.0f;
        dst[k] = ToByte(src[k] * src[3] + d * (additive ? 1.0f : 1.0f - src[3]));
    }
}

struct Layer {
    Picture* picture;
    bool additive;
};

// The composite of `layers` over transparent black, in a w x h target that holds the fields side
// by side when `fields` is set (each field pass reads its own half of a layer).
Pixels Composite(const std::vector<Layer>& layers, int w, int h, bool fields) {
    const int tw = fields ? 2 * w : w, th = fields ? h / 2 : h;
    Pixels out(static_cast<std::size_t>(w) * h * 4, 0);
    for (const Layer& l : layers) {
        const Picture& p = *l.picture;
        const int lw = fields ? 2 * p.width : p.width, lh = fields ? p.height / 2 : p.height;
        const Texture t{&p.pixels, lw, lh};
        for (int y = 0; y < th; ++y) {
            for (int x = 0; x < tw; ++x) {
                float s = Centre(x, tw);
                if (fields) s = x < w ? Centre(x, w) / 2 : Centre(x - w, w) / 2 + 0.5f;
                Blend(out.data() + (static_cast<std::size_t>(y) * tw + x) * 4, t.At(s, Centre(y, th)), l.additive);
            }
        }
    }
    return out;
}

MixLayersData Frame(Picture* main, Picture* multiView) {
    MixLayersData d{};
    d.pMainBuffer = &main->rec;
    d.pMultiViewBuffer = multiView ? &multiView->rec : nullptr;
    d.isMultiView = multiView ? 1 : 0;
    return d;
}

Pixels Soft(int w, int h, unsigned seed, std::uint8_t alphaMax) {
    Pixels p = Random(w, h, seed);
    for (std::size_t i = 3; i < p.size(); i += 4) p[i] = static_cast<std::uint8_t>(p[i] % (alphaMax + 1));
    return p;
}

// Three layers, bottom first: a memory layer of the main shape, a GPU-resident one from another
// effect, and an additive memory layer of another shape stretched over the picture; each in
// frames and in the field layout.
TEST_F(MixLevels, ThreeLayerComposite) {
    for (int fieldLayout : {0, 1}) {
        constexpr int w = 16, h = 8;
        Picture main(w, h), bottom(w, h), middleSrc(w, h), middle(w, h), top(8, 4);
        bottom.Fill(Soft(w, h, 1, 255));
        middleSrc.Fill(Soft(w, h, 2, 200));
        top.Fill(Soft(8, 4, 3, 255));
        MakeDestination(&middle, 0);
        ASSERT_EQ(0, engine.GPU_Invert(&middleSrc.rec, fieldLayout, &middle.rec, 0));

        MixLayersData d = Frame(&main, nullptr);
        ASSERT_EQ(0, engine.Mix_InitMixerLayers(&d, fieldLayout));
        ASSERT_EQ(0, engine.Mix_BeginMixLayer(&d, fieldLayout));
        for (Picture* p : {&bottom, &middle, &top}) {
            d.pLayerBuffer = &p->rec;
            d.isAdditive = p == &top;
            ASSERT_EQ(0, engine.Mix_AddMixLayer(&d));
        }
        ASSERT_EQ(0, engine.Mix_EndMixLayer(&d));
        ASSERT_EQ(0, engine.Mix_ReleaseMixerLayers(&d));
        // The invert pass (flag 0) swapped bytes 0 and 2 in its read-back only; on the GPU the
        // middle layer is its source as it stands.
        Picture middleModel(w, h);
        middleModel.Fill(middleSrc.pixels);
        const Pixels want = Composite({{&bottom, false}, {&middleModel, false}, {&top, true}}, w, h,
                                      fieldLayout != 0);
        EXPECT_TRUE(PixelsNear(main.pixels, want, w)) << "field layout " << fieldLayout;
        EXPECT_EQ(0, middle.pixels[0] + middle.pixels[1]) << "the GPU layer was read back";
    }
}

// With the multi-view drawn too, the published picture is still the composite.
TEST_F(MixLevels, CompositeChainsIntoAnotherEffect) {
    constexpr int w = 16, h = 8;
    Picture main(w, h), view(w, h), layer(w, h), dst(w, h);
    layer.Fill(Soft(w, h, 4, 255));
    MixLayersData d = Frame(&main, &view);
    d.valBackColor = 0xFF405060u;
    d.iLayoutCells = 4;
    d.pLayerBuffer = &layer.rec;
    ASSERT_EQ(0, engine.Mix_BeginMixLayer(&d, 0));
    ASSERT_EQ(0, engine.Mix_AddMixLayer(&d));
    ASSERT_EQ(0, engine.Mix_GetMixLayer(&d));
    ASSERT_EQ(0, engine.GPU_Invert(&main.rec, 0, &dst.rec, 1));
    const Pixels composite = Composite({{&layer, false}}, w, h, false);
    const Pixels want = SwapRB(Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        const std::uint8_t* c = composite.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        for (int k = 0; k < 3; ++k) o[k] = static_cast<std::uint8_t>(255 - c[k]);
        o[3] = c[3];
    }));
    EXPECT_TRUE(PixelsNear(dst.pixels, want, w));
    EXPECT_TRUE(std::all_of(main.pixels.begin(), main.pixels.end(), [](std::uint8_t b) { return b == 0; }))
        << "the composite visited system memory";
    // After End has read the multi-view, the main buffer still leads to the composite.
    ASSERT_EQ(0, engine.Mix_EndMixLayer(&d));
    Picture again(w, h);
    ASSERT_EQ(0, engine.GPU_Invert(&main.rec, 0, &again.rec, 1));
    EXPECT_TRUE(PixelsNear(again.pixels, want, w));
}

struct Cell {
    float x0, x1, y0, y1;
};

std::vector<Cell> Cells(int layout) {
    const float t = 0.33333334f, tt = 0.6666667f;
    const float col[4] = {0.0f, t, tt, 1.0f};
    std::vector<Cell> c(9, Cell{0, 0, 0, 0});
    if (layout == 1) c[0] = {0, 1, 0, 1};
    if (layout == 2) c[0] = {0, 0.5f, 0.25f, 0.75f}, c[1] = {0.5f, 1, 0.25f, 0.75f};
    if (layout == 3 || layout == 4) {
        c[0] = {0, 0.5f, 0.5f, 1}, c[1] = {0.5f, 1, 0.5f, 1};
        c[2] = {0, 0.5f, 0, 0.5f}, c[3] = {0.5f, 1, 0, 0.5f};
    }
    for (int i = 0; i < 3; ++i) {
        if (layout == 5 || layout == 6) {
            c[i] = {col[i], col[i + 1], 0.5f, 0.8333334f};
            c[i + 3] = {col[i], col[i + 1], 0.1666667f, 0.5f};
        }
        if (layout >= 7 && layout <= 9) {
            c[i] = {col[i], col[i + 1], tt, 1};
            c[i + 3] = {col[i], col[i + 1], t, tt};
            c[i + 6] = {col[i], col[i + 1], 0, t};
        }
    }
    return c;
}

// Each layout with one opaque colour per cell (one more cell index than the layout has, which
// must not show), cell 0 selected with the first border colour and cell 1 with the second, on
// a grey background; the layers stay out of the main output.
TEST_F(MixLevels, MultiViewLayouts) {
    constexpr int w = 312, h = 240;
    for (int layout : {1, 2, 4, 6, 9}) {
        Picture main(w, h), view(w, h);
        std::vector<std::unique_ptr<Picture>> layers;
        MixLayersData d = Frame(&main, &view);
        d.valBackColor = 0xFF808080u;
        d.iLayoutCells = layout;
        d.isNoMainOut = 1;
        ASSERT_EQ(0, engine.Mix_BeginMixLayer(&d, 0));
        const int count = std::min(layout + 1, 9);
        for (int i = 0; i < count; ++i) {
            layers.push_back(std::make_unique<Picture>(4, 4));
            layers.back()->Fill(Uniform(4, 4, static_cast<std::uint8_t>(20 * i), static_cast<std::uint8_t>(200 - 15 * i), 77, 255));
            d.pLayerBuffer = &layers.back()->rec;
            d.iCellIndex = i;
            d.iSelType = i == 0 ? 1 : i == 1 ? 5 : 0;
            ASSERT_EQ(0, engine.Mix_AddMixLayer(&d));
        }
        ASSERT_EQ(0, engine.Mix_EndMixLayer(&d));

        const std::vector<Cell> cells = Cells(layout);
        const Pixels want = Expected(w, h, [&](int x, int y, std::uint8_t* o) {
            o[0] = o[1] = o[2] = 128;
            o[3] = 255;
            for (int i = 0; i < count; ++i) {
                const Cell& c = cells[static_cast<std::size_t>(i)];
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float cx0 = c.x0 * w, cx1 = c.x1 * w, cy0 = c.y0 * h, cy1 = c.y1 * h;
                if (!(px > cx0 && px < cx1 && py > cy0 && py < cy1)) continue;
                const float u = (px - cx0) / (cx1 - cx0), v = (py - cy0) / (cy1 - cy0);
                const bool border = u < 0.01f || u > 0.99f || v < 0.015f || v > 0.985f;
                const std::uint8_t* s = layers[static_cast<std::size_t>(i)]->pixels.data();
                std::copy(s, s + 4, o);
                if (border && i == 0) o[0] = 0, o[1] = o[2] = o[3] = 255;
                if (border && i == 1) o[0] = o[1] = 0, o[2] = o[3] = 255;
            }
        });
        EXPECT_TRUE(PixelsNear(view.pixels, want, w, 0)) << "layout " << layout;
        EXPECT_TRUE(std::all_of(main.pixels.begin(), main.pixels.end(), [](std::uint8_t b) { return b == 0; }))
            << "layout " << layout;
    }
}

// Out-of-grid cell indices cover the whole view; in the field layout each field draws the cell
// and its border into its own half.
TEST_F(MixLevels, WholeViewCellInFields) {
    constexpr int w = 120, h = 80;
    for (int cell : {-1, 9}) {
        Picture main(w, h), view(w, h), layer(w, h);
        layer.Fill(Uniform(w, h, 10, 20, 30, 255));
        MixLayersData d = Frame(&main, &view);
        d.iLayoutCells = 4;
        d.iCellIndex = cell;
        d.iSelType = 1;
        d.pLayerBuffer = &layer.rec;
        ASSERT_EQ(0, engine.Mix_BeginMixLayer(&d, 1));
        ASSERT_EQ(0, engine.Mix_AddMixLayer(&d));
        ASSERT_EQ(0, engine.Mix_EndMixLayer(&d));
        // Target 240 x 40: field halves 120 x 40.
        const Pixels want = Expected(w, h, [&](int x, int y, std::uint8_t* o) {
            const int tx = (y % 2) * w + x, ty = y / 2;
            const float u = Centre(tx % w, w), v = Centre(ty, h / 2);
            const bool border = u < 0.01f || u > 0.99f || v < 0.015f || v > 0.985f;
            const std::uint8_t c[4] = {10, 20, 30, 255}, b[4] = {0, 255, 255, 255};
            std::copy(border ? b : c, (border ? b : c) + 4, o);
        });
        EXPECT_TRUE(PixelsNear(view.pixels, want, w, 0)) << "cell " << cell;
        EXPECT_TRUE(PixelsNear(main.pixels, layer.pixels, w, 0)) << "cell " << cell;
    }
}

TEST_F(MixLevels, ReadBackLimitsAndEmptyFrames) {
    constexpr int w = 8, h = 4;
    Picture main(w, h), view(w, h), layer(w, h), wrongView(w, 2 * h);
    layer.Fill(Uniform(w, h, 1, 2, 3, 255));

    // End before any target exists reads nothing.
    MixLayersData d = Frame(&main, &view);
    std::fill(main.pixels.begin(), main.pixels.end(), 9);
    EXPECT_EQ(0, engine.Mix_EndMixLayer(&d));
    EXPECT_EQ(Pixels(main.pixels.size(), 9), main.pixels);

    // No layer: transparent black and the background colour.
    d.valBackColor = 0xFF000000u;
    ASSERT_EQ(0, engine.Mix_BeginMixLayer(&d, 0));
    ASSERT_EQ(0, engine.Mix_EndMixLayer(&d));
    EXPECT_EQ(Pixels(main.pixels.size(), 0), main.pixels);
    EXPECT_EQ(Uniform(w, h, 0, 0, 0, 255), view.pixels);

    // iCpuSize bounds the copy; a multi-view buffer of another shape is skipped.
    d.pLayerBuffer = &layer.rec;
    d.pMultiViewBuffer = &wrongView.rec;
    std::fill(wrongView.pixels.begin(), wrongView.pixels.end(), 7);
    ASSERT_EQ(0, engine.Mix_BeginMixLayer(&d, 0));
    ASSERT_EQ(0, engine.Mix_AddMixLayer(&d));
    std::fill(main.pixels.begin(), main.pixels.end(), 9);
    main.rec.iCpuSize = 10;
    ASSERT_EQ(0, engine.Mix_EndMixLayer(&d));
    Pixels want(main.pixels.size(), 9);
    std::copy(layer.pixels.begin(), layer.pixels.begin() + 10, want.begin());
    EXPECT_EQ(want, main.pixels);
    EXPECT_EQ(Pixels(wrongView.pixels.size(), 7), wrongView.pixels);
}

TEST_F(MixLevels, BadInput) {
    Picture main(4, 4);
    MixLayersData d = Frame(&main, nullptr);
    EXPECT_EQ(-1, engine.Mix_BeginMixLayer(nullptr, 0));
    EXPECT_EQ(-1, engine.Mix_AddMixLayer(nullptr));
    EXPECT_EQ(-1, engine.Mix_GetMixLayer(nullptr));
    EXPECT_EQ(-1, engine.Mix_EndMixLayer(nullptr));
    // Add without Begin, a layer of no size, a main buffer of no size: nothing drawn, status 0.
    Picture empty(0, 4);
    d.pLayerBuffer = &empty.rec;
    EXPECT_EQ(0, engine.Mix_AddMixLayer(&d));
    ASSERT_EQ(0, engine.Mix_BeginMixLayer(&d, 0));
    EXPECT_EQ(0, engine.Mix_AddMixLayer(&d));
    d.pMainBuffer = &empty.rec;
    EXPECT_EQ(0, engine.Mix_BeginMixLayer(&d, 0));
    // The composite as its own layer is not drawn onto itself.
    d.pMainBuffer = &main.rec;
    d.pLayerBuffer = &main.rec;
    ASSERT_EQ(0, engine.Mix_BeginMixLayer(&d, 0));
    ASSERT_EQ(0, engine.Mix_GetMixLayer(&d));
    EXPECT_EQ(0, engine.Mix_AddMixLayer(&d));
    EXPECT_EQ(0, engine.Mix_EndMixLayer(&d));

    CTessaroEngine uninitialised;
    EXPECT_EQ(-1, uninitialised.Mix_InitMixerLayers(&d, 0));
    EXPECT_EQ(-1, uninitialised.Mix_ReleaseMixerLayers(&d));
}

}  // namespace
}  // namespace tessaro::test
