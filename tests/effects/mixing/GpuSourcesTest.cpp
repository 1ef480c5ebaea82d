// The two- and three-source effects take pictures that other effects left on the GPU as they take
// the same pictures from memory: every source bound from its producer's target, each on its unit.
#include "tests/support/EngineFixture.h"

#include <functional>

namespace tessaro::test {
namespace {

using Run = std::function<int(CTessaroEngine&, GpuCpuBuffer* a, GpuCpuBuffer* b, GpuCpuBuffer* c, int layout,
                              GpuCpuBuffer* dst)>;

struct Case {
    const char* name;
    Run run;
};

Run Transition(float progress, int style) {
    return [=](CTessaroEngine& e, GpuCpuBuffer* a, GpuCpuBuffer* b, GpuCpuBuffer*, int l, GpuCpuBuffer* d) {
        return e.GPU_ConstMixARGB(a, b, l, d, progress, style);
    };
}

// Colour channels turned over, as the invert effect leaves them in its target.
Pixels Inverted(Pixels p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (i % 4 != 3) p[i] = static_cast<std::uint8_t>(255 - p[i]);
    }
    return p;
}

using GpuSources = EngineTest;

TEST_F(GpuSources, EverySourceReadFromItsProducer) {
    const Case cases[] = {
        {"transition, cross-fade", Transition(0.3f, 0)},
        {"transition, flash", Transition(0.45f, 5)},
        {"transition, zoom blur", Transition(0.4f, 7)},
        {"alpha wipe", [](CTessaroEngine& e, GpuCpuBuffer* a, GpuCpuBuffer* b, GpuCpuBuffer* c, int l, GpuCpuBuffer* d) {
             AlphaWipeParams p{120, 0, 30, 60, 0, 10, 0};
             return e.GPU_MixAlphaWipeARGB(a, b, c, l, d, &p);
         }},
        {"mask, blurred", [](CTessaroEngine& e, GpuCpuBuffer* a, GpuCpuBuffer* b, GpuCpuBuffer*, int l, GpuCpuBuffer* d) {
             MaskParams p{0, 50, 0};
             return e.GPU_Mask(a, b, l, d, &p);
         }},
        {"threshold matte", [](CTessaroEngine& e, GpuCpuBuffer* a, GpuCpuBuffer* b, GpuCpuBuffer*, int l, GpuCpuBuffer* d) {
             HypMaskParams p{40, 20, 0, 0};
             return e.GPU_HypMask(a, b, l, d, &p);
         }},
    };
    constexpr int w = 16, h = 8;
    const Pixels first = Random(w, h, 31), second = Random(w, h, 32), third = Gradient(w, h);
    for (const Case& c : cases) {
        for (int layout : {0, 1}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(layout);
            // From memory, the pictures the producers below leave on the GPU.
            Picture a(w, h, layout), b(w, h, layout), m(w, h, layout), want(w, h, layout);
            a.Fill(Inverted(first));
            b.Fill(second);
            m.Fill(third);
            ASSERT_EQ(0, c.run(engine, &a.rec, &b.rec, &m.rec, layout, &want.rec));

            // Three producers, so no result overwrites another.
            Picture sa(w, h, layout), sb(w, h, layout), sm(w, h, layout);
            Picture ga(w, h, layout), gb(w, h, layout), gm(w, h, layout), got(w, h, layout);
            sa.Fill(first);
            sb.Fill(second);
            sm.Fill(third);
            for (Picture* g : {&ga, &gb, &gm}) MakeDestination(g, 0);
            ASSERT_EQ(0, engine.GPU_Invert(&sa.rec, layout, &ga.rec, 1));
            GeomParams copy{};
            ASSERT_EQ(0, engine.GPU_GeomARGB(&sb.rec, layout, &gb.rec, &copy));
            ConvertAndScaleParams plain{};
            ASSERT_EQ(0, engine.GPU_ConvertAndScale(&sm.rec, layout, &gm.rec, &plain));
            ASSERT_EQ(0, c.run(engine, &ga.rec, &gb.rec, &gm.rec, layout, &got.rec));
            EXPECT_TRUE(PixelsNear(got.pixels, want.pixels, w, 0));
        }
    }
}

}  // namespace
}  // namespace tessaro::test
