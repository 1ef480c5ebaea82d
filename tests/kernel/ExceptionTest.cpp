// No exception leaves an entry point: an effect (or its construction) that throws gives -1 and a
// message, and the engine goes on working. Effects that throw are put in the registry in place of
// the real classes for the length of a test.
#include "effects/base/GpuEffectConvAndScale.h"
#include "effects/base/GpuEffectInvert.h"
#include "effects/colour/GpuEffectLut.h"
#include "effects/mixing/GpuEffectMixLevels.h"
#include "engine/TessaroEngine.h"
#include "kernel/EffectRegistry.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaro {
namespace {

using test::Picture;

// Throws from the first virtual step each sequence takes.
template <class Effect>
class Throwing : public Effect {
public:
    int SetParams(const void*) override { throw std::runtime_error("parameters refused"); }
    int Prepare1(GpuCpuBuffer*, GpuCpuBuffer*) override { throw std::bad_alloc(); }
};

template <class Effect>
GpuEffectBase* MakeThrowing() {
    return new Throwing<Effect>;
}

GpuEffectBase* ConstructionThrows() { throw std::bad_alloc(); }

// The factories of a test, put back when it ends.
class Factories {
public:
    ~Factories() {
        for (const auto& [id, make] : saved) EffectRegistration(id, make);
    }
    void Replace(int id, EffectFactory make) {
        saved.emplace_back(id, FactoryOf(id));
        EffectRegistration(id, make);
    }

private:
    std::vector<std::pair<int, EffectFactory>> saved;
};

std::string ErrorText(CTessaroEngine& engine) {
    char buf[300] = {};
    EXPECT_EQ(0, engine.GetErrMsg(buf, sizeof buf));
    return buf;
}

TEST(Exceptions, EveryCallSequenceTurnsThemIntoMinusOne) {
    Factories factories;
    factories.Replace(kEffectInvert, MakeThrowing<GpuEffectInvert>);
    factories.Replace(kEffectGlow, MakeThrowing<GpuEffectInvert>);
    factories.Replace(kEffectMask, MakeThrowing<GpuEffectInvert>);
    factories.Replace(kEffectConvAndScale, MakeThrowing<GpuEffectConvAndScale>);
    factories.Replace(kEffectLut, MakeThrowing<GpuEffectLut>);
    factories.Replace(kEffectMixLevels, MakeThrowing<GpuEffectMixLevels>);
    // Picture in picture (id 2, also the one MakeTest 1 makes) and ProcAmp cannot be constructed.
    factories.Replace(kEffectPip, ConstructionThrows);
    factories.Replace(kEffectProcAmp, ConstructionThrows);

    CTessaroEngine engine;
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, engine.SelectCurContext());
    Picture src(8, 4), dst(8, 4);
    src.Fill(test::Random(8, 4, 9));
    tagPicProps props{0, 8, 4, {}};
    GlowParams glow{};
    PerspectiveParams pip{};
    MaskParams mask{};
    ConvertAndScaleParams conv{};
    LutParams lut{0, 2.0f};
    ProcAmpParams procAmp{};
    float entries[32] = {};
    GpuCpuBuffer table = src.rec;
    table.iWidth = 4;
    table.iHeight = 2;
    table.pPixels = reinterpret_cast<unsigned char*>(entries);
    table.iCpuSize = sizeof entries;
    MixLayersData layers{};
    layers.pMainBuffer = &dst.rec;
    layers.pLayerBuffer = &src.rec;
    const struct {
        const char* call;
        std::function<int()> run;
    } cases[] = {
        {"GPU_Invert", [&] { return engine.GPU_Invert(&src.rec, 0, &dst.rec, 1); }},
        {"GPU_Mask", [&] { return engine.GPU_Mask(&src.rec, &src.rec, 0, &dst.rec, &mask); }},
        {"Img_GlowARGB", [&] { return engine.Img_GlowARGB(src.pixels.data(), &props, 0, dst.pixels.data(), &props, &glow); }},
        {"GPU_PerspectiveCoeffARGB", [&] { return engine.GPU_PerspectiveCoeffARGB(&src.rec, &src.rec, 0, 0, &dst.rec, &pip); }},
        {"Img_PerspectiveCoeffARGB",
         [&] { return engine.Img_PerspectiveCoeffARGB(src.pixels.data(), &props, nullptr, 0, 0, 0, dst.pixels.data(), &props, nullptr, &pip); }},
        {"GPU_ConvertAndScale", [&] { return engine.GPU_ConvertAndScale(&src.rec, 0, &dst.rec, &conv); }},
        {"GPU_Lut", [&] { return engine.GPU_Lut(&src.rec, &table, 0, &dst.rec, &lut); }},
        {"Mix_BeginMixLayer", [&] { return engine.Mix_BeginMixLayer(&layers, 0); }},
        {"Mix_AddMixLayer", [&] { return engine.Mix_AddMixLayer(&layers); }},
        {"a constructor that throws", [&] { return engine.GPU_ProcAmpRGB(&src.rec, 0, &dst.rec, &procAmp); }},
        {"MakeTest", [&] { return engine.MakeTest(1); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(-1, c.run()) << c.call;
        const std::string text = ErrorText(engine);
        EXPECT_NE(std::string::npos, text.find("stopped by an exception: ")) << c.call << ": " << text;
        // The registry lock was given back, and other effects still work.
        Picture out(8, 4);
        BrightContrParams bc{};
        EXPECT_EQ(0, engine.GPU_BrightContrRGB(&src.rec, 0, &out.rec, &bc)) << "after " << c.call;
    }
    EXPECT_NE(std::string::npos, ErrorText(engine).find("MakeTest: stopped by an exception: out of memory"));
    engine.ReleaseCurContext();
}

// A program that cannot be built is drawn without (fixed-function texturing), as before, and the
// message says which shaders and why, in the log's first line.
TEST(Exceptions, AProgramThatDoesNotBuildLeavesItsLogsFirstLine) {
    static const EffectDesc broken{.fragmentId = 9999, .vertexId = 299};
    struct Broken : GpuEffectBase {
        Broken() : GpuEffectBase(broken, nullptr, 0) {}
    };
    Factories factories;
    factories.Replace(kEffectInvert, [] () -> GpuEffectBase* { return new Broken; });
    CTessaroEngine engine;
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, engine.SelectCurContext());
    Picture src(8, 4), dst(8, 4);
    src.Fill(test::Random(8, 4, 10));
    EXPECT_EQ(0, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
    EXPECT_EQ("shaders 9999 and 299 give no program (drawn without): text resource 9999 not found",
              ErrorText(engine));
    engine.ReleaseCurContext();
}

}  // namespace
}  // namespace tessaro
