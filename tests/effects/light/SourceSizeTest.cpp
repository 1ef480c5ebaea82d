// A source smaller than its destination is stretched over it: every offset, radius and size the
// effects use is measured on the destination (or in texture units), so a picture enlarged by whole
// factors (nearest sampling repeats each texel) gives the result of the same picture enlarged
// beforehand to the destination's size.
#include "tests/effects/light/Sampling.h"
#include "tests/support/EngineFixture.h"

#include <functional>

namespace tessaro::test {
namespace {

using Run = std::function<int(CTessaroEngine&, GpuCpuBuffer* src, GpuCpuBuffer* dst)>;

struct Case {
    const char* name;
    Run run;
};

Run Background(int look) {
    return [look](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d) {
        ActBackParams p{look, 1234.0, 1234.0};
        return e.GPU_ActBackARGB(s, 0, d, &p);
    };
}

// Each texel repeated kx times across and ky times down.
Pixels Enlarged(const Pixels& src, int w, int h, int kx, int ky) {
    return Expected(w * kx, h * ky, [&](int x, int y, std::uint8_t* o) {
        std::copy_n(src.begin() + (static_cast<std::ptrdiff_t>(y / ky) * w + x / kx) * 4, 4, o);
    });
}

using SourceSize = EngineTest;

TEST_F(SourceSize, ASmallSourceIsStretchedOverItsDestination) {
    const Case cases[] = {
        {"glow", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d) {
             GlowParams p{8, 200, 80};
             return e.GPU_GlowARGB(s, 0, d, &p);
         }},
        {"bokeh", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d) {
             BokehParams p{900, 60};
             return e.GPU_BokehARGB(s, 0, d, &p);
         }},
        {"crosshatch", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d) {
             CrosshParams p{5, 1};
             return e.GPU_CrosshARGB(s, 0, d, &p);
         }},
        {"vignette", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d) {
             VignetteParams p{0.2f, 0.8f, 0.1f, -0.05f, 0.35f, 16.0f / 9.0f, 0.1f, 0.2f, 0.9f, 0, 0};
             return e.GPU_Vignette(s, 0, d, &p);
         }},
        {"spot blur", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d) {
             BlearParams p{0.1f, 1.0f, 0.1f, 0.05f, 0.3f, 16.0f / 9.0f, 0};
             return e.GPU_Blear(s, 0, d, &p);
         }},
        // The tunnel, the fly-over and the CRT pixels read the source faster than a texel per
        // pixel, from mipmap levels that depend on its size; they are left out.
        {"background, text mosaic", Background(12)},
        {"background, line grid", Background(13)},
        {"background, night vision", Background(15)},
        {"background, rays", Background(16)},
        {"background, TV tube", Background(18)},
    };
    constexpr int w = 8, h = 4, kx = 2, ky = 3;
    const Pixels small = Waves(w, h);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture src(w, h), big(w * kx, h * ky), got(w * kx, h * ky), want(w * kx, h * ky);
        src.Fill(small);
        big.Fill(Enlarged(small, w, h, kx, ky));
        ASSERT_EQ(0, c.run(engine, &src.rec, &got.rec));
        ASSERT_EQ(0, c.run(engine, &big.rec, &want.rec));
        EXPECT_TRUE(PixelsNear(got.pixels, want.pixels, w * kx, 1));
    }
}

}  // namespace
}  // namespace tessaro::test
