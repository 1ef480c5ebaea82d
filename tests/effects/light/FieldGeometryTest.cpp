// In the field layout every field must look as it would processed alone as a half-height frame:
// lengths, radii and shifts measured in its own geometry, and no sample of the other field.
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <functional>

namespace tessaro::test {
namespace {

constexpr int kW = 64, kH = 64;

// Smooth waves whose two fields differ everywhere, at the seam between their halves too; alpha
// varies from clear to opaque, so the shadow and the mask have something to move.
Pixels Interlaced(int w, int h) {
    return Expected(w, h, [&](int x, int y, std::uint8_t* o) {
        const float fx = static_cast<float>(y % 2 ? w - 1 - x : x), fk = static_cast<float>(y / 2);
        const float phase = y % 2 ? 2.1f : 0.0f;
        o[0] = ToByte(0.5f + 0.45f * std::sin(fx * 0.12f + phase));
        o[1] = ToByte(0.5f + 0.45f * std::cos(fk * 0.37f + fx * 0.05f + phase));
        o[2] = ToByte(y % 2 ? 0.9f - fx / static_cast<float>(w) * 0.8f : 0.1f + fx / static_cast<float>(w) * 0.8f);
        o[3] = ToByte(0.5f + 0.5f * std::sin((fx + fk) * 0.15f + phase));
    });
}

// The lines first, first + 2, ... of a w-wide picture.
Pixels Lines(const Pixels& p, int w, int h, int first) {
    Pixels out;
    for (int y = first; y < h; y += 2) {
        out.insert(out.end(), p.begin() + static_cast<std::ptrdiff_t>(y) * w * 4,
                   p.begin() + static_cast<std::ptrdiff_t>(y + 1) * w * 4);
    }
    return out;
}

using Run = std::function<int(CTessaroEngine&, GpuCpuBuffer* src, GpuCpuBuffer* mask, int layout, GpuCpuBuffer* dst)>;

struct Case {
    const char* name;
    Run run;
    // The Gaussian's shrink and grow take nearest samples between texel centres; where one falls
    // within rounding of a texel border, field 2's coordinates (offset by half the texture, so
    // with fewer bits below the texel) may pick the neighbour, which the blur spreads by a step.
    int tolerance = 2;
};

Run Blur(BlurParams p) {
    return [p](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer*, int l, GpuCpuBuffer* d) mutable {
        return e.GPU_Blur(s, l, d, &p);
    };
}

// The Gaussian reads a picture left on the GPU by the invert effect: a target has no mipmaps, so
// its biased taps read level 0 and a field's result can be compared exactly. (From memory the
// coarse levels of the side-by-side texture still blend the fields' edges.)
Run GaussianAfterInvert(BlurParams p) {
    return [p](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer*, int l, GpuCpuBuffer* d) mutable {
        Picture mid(s->iWidth, s->iHeight, s->isInterlaced);
        MakeDestination(&mid, 0);
        if (e.GPU_Invert(s, l, &mid.rec, 1) != 0) return -1;
        return e.GPU_Blur(&mid.rec, l, d, &p);
    };
}

using FieldGeometry = EngineTest;

TEST_F(FieldGeometry, EachFieldLooksLikeItsOwnFrame) {
    const Case cases[] = {
        {"directional blur, slanted", Blur(BlurParams{0, 300, 0, 13, 0})},
        {"directional blur, across and past the edges", Blur(BlurParams{0, 400, 0, 31.4159f, 0})},
        {"radial blur off centre", Blur(BlurParams{1, 120, 0, 30, 60})},
        {"Gaussian blur, shrunk unequally", GaussianAfterInvert(BlurParams{2, 0, 0, 30, 12}), 3},
        {"Gaussian blur, strong shrink, high quality", GaussianAfterInvert(BlurParams{2, 0, 5, 63, 44}), 3},
        {"spot blur inside", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer*, int l, GpuCpuBuffer* d) {
             BlearParams p{0.1f, 1.0f, 0.15f, 0.05f, 0.3f, 16.0f / 9.0f, 0};
             return e.GPU_Blear(s, l, d, &p);
         }},
        {"spot blur outside", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer*, int l, GpuCpuBuffer* d) {
             BlearParams p{0.05f, 0.6f, -0.2f, 0, 0.25f, 1.0f, 1};
             return e.GPU_Blear(s, l, d, &p);
         }},
        {"hard shadow", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer*, int l, GpuCpuBuffer* d) {
             ShadowParams p{0, 24, 9, 0.9f, 0.2f, 0.1f, 0.8f};
             return e.GPU_Shadow(s, l, d, &p);
         }},
        {"soft shadow, left and down", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer*, int l, GpuCpuBuffer* d) {
             ShadowParams p{60, -30, -12, 0.2f, 0.6f, 1, 1};
             return e.GPU_Shadow(s, l, d, &p);
         }},
        {"bokeh", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer*, int l, GpuCpuBuffer* d) {
             BokehParams p{1200, 60};
             return e.GPU_BokehARGB(s, l, d, &p);
         }},
        // The hatch lines follow the window, across both halves: a spacing that divides the width
        // starts them alike in each field.
        {"crosshatch", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer*, int l, GpuCpuBuffer* d) {
             CrosshParams p{8, 1.5f};
             return e.GPU_CrosshARGB(s, l, d, &p);
         }},
        {"vignette", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer*, int l, GpuCpuBuffer* d) {
             VignetteParams p{0.2f, 0.8f, 0.1f, -0.05f, 0.35f, 16.0f / 9.0f, 0.1f, 0.2f, 0.9f, 0, 0};
             return e.GPU_Vignette(s, l, d, &p);
         }},
        {"chroma key, soft key and edge pass", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer*, int l, GpuCpuBuffer* d) {
             ChromaKeyParams p{};
             p.valKeyColor = 0x3080C0;
             p.valKeyWeights = 0x202020;
             p.iMinS = 40;
             p.iRange = 100;
             p.iChroma = -40;
             p.iLevelA = 20;
             p.iSigma = 4;
             p.isSpillSuppress = 1;
             return e.GPU_ChromaKey(s, l, d, &p);
         }},
        {"mask, blurred", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* m, int l, GpuCpuBuffer* d) {
             MaskParams p{0, 80, 0};
             return e.GPU_Mask(s, m, l, d, &p);
         }},
        {"threshold matte", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* m, int l, GpuCpuBuffer* d) {
             HypMaskParams p{45, 60, 0, 0};
             return e.GPU_HypMask(s, m, l, d, &p);
         }},
        {"alpha wipe", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* m, int l, GpuCpuBuffer* d) {
             AlphaWipeParams p{120, 0, 60, 120, 0, 60, 0};
             return e.GPU_MixAlphaWipeARGB(s, m, m, l, d, &p);
         }},
        {"mask, inverted", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* m, int l, GpuCpuBuffer* d) {
             MaskParams p{0, 40, 1};
             return e.GPU_Mask(s, m, l, d, &p);
         }},
    };
    const Pixels picture = Interlaced(kW, kH);
    Pixels maskPixels = Interlaced(kW, kH);
    for (std::size_t i = 0; i < maskPixels.size(); i += 4) maskPixels[i] = maskPixels[i + 3];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture src(kW, kH, 1), mask(kW, kH, 1), dst(kW, kH, 1);
        src.Fill(picture);
        mask.Fill(maskPixels);
        ASSERT_EQ(0, c.run(engine, &src.rec, &mask.rec, 1, &dst.rec));
        for (int field = 0; field < 2; ++field) {
            SCOPED_TRACE(field + 1);
            Picture fsrc(kW, kH / 2), fmask(kW, kH / 2), fdst(kW, kH / 2);
            fsrc.Fill(Lines(picture, kW, kH, field));
            fmask.Fill(Lines(maskPixels, kW, kH, field));
            ASSERT_EQ(0, c.run(engine, &fsrc.rec, &fmask.rec, 0, &fdst.rec));
            EXPECT_TRUE(PixelsNear(Lines(dst.pixels, kW, kH, field), fdst.pixels, kW, c.tolerance));
        }
    }
}

}  // namespace
}  // namespace tessaro::test
