// Entry points work only with their own engine's context, or a share partner's, current.
#include "tests/support/EngineFixture.h"

#include <functional>
#include <string>

namespace tessaro::test {
namespace {

// Runs one table of calls twice on the same engine: first with an unrelated engine's context
// current, then with its share partner's.
TEST(ContextCheck, AnotherEnginesContextIsRefusedAndAPartnersServes) {
    CTessaroEngine engine, partner, stranger;
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    // The link is made after the engine is initialised and before the partner is; the stranger
    // gets none.
    partner.SetShareListsInstance(&engine);
    ASSERT_EQ(0, partner.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, stranger.Gpu_InitEngine(0, 0, 0, nullptr));

    Picture src(16, 8), second(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 4));
    second.Fill(Random(16, 8, 5));
    // A look-up table holds four floats an entry: the memory of 64 x 8 pixels for 16 x 8 entries.
    Picture table(64, 8);
    // The record counts entries, not pixels: 16 x 8 entries of 16 bytes fill the 2048 bytes of the
    // 64 x 8 picture.
    table.rec.iWidth = 16;
    const Pixels untouched = Uniform(16, 8, 0xAB, 0xAB, 0xAB, 0xAB);
    tagPicProps props{0, 16, 8, {}};
    ConvertAndScaleParams convert{};
    MixLayersData mix{};
    mix.pMainBuffer = &dst.rec;
    mix.pLayerBuffer = &src.rec;
    // The lambdas capture by reference, so both passes work on the same pictures. The mixer calls
    // stand in the order init, begin, add, end and must keep it, as the second pass runs them as
    // one mix.
    const struct {
        const char* name;
        std::function<int()> call;
    } calls[] = {
        {"GPU_Invert", [&] { return engine.GPU_Invert(&src.rec, 0, &dst.rec, 1); }},
        {"GPU_Mask", [&] { return engine.GPU_Mask(&src.rec, &second.rec, 0, &dst.rec, nullptr); }},
        {"GPU_Lut", [&] { return engine.GPU_Lut(&src.rec, &table.rec, 0, &dst.rec, nullptr); }},
        {"GPU_ConvertAndScale", [&] { return engine.GPU_ConvertAndScale(&src.rec, 0, &dst.rec, &convert); }},
        {"GPU_PageCurlARGB", [&] { return engine.GPU_PageCurlARGB(&src.rec, 0, 0, &dst.rec, nullptr); }},
        {"Img_GeomARGB", [&] { return engine.Img_GeomARGB(src.pixels.data(), &props, 0, dst.pixels.data(), &props, nullptr); }},
        {"Img_PerspectiveCoeffARGB", [&] { return engine.Img_PerspectiveCoeffARGB(src.pixels.data(), &props, nullptr, 0, 0, 0, dst.pixels.data(), &props, nullptr, nullptr); }},
        {"Mix_InitMixerLayers", [&] { return engine.Mix_InitMixerLayers(&mix, 0); }},
        {"Mix_BeginMixLayer", [&] { return engine.Mix_BeginMixLayer(&mix, 0); }},
        {"Mix_AddMixLayer", [&] { return engine.Mix_AddMixLayer(&mix); }},
        {"Mix_EndMixLayer", [&] { return engine.Mix_EndMixLayer(&mix); }},
        {"MakeTest(1)", [&] { return engine.MakeTest(1); }},
    };

    ASSERT_EQ(0, stranger.SelectCurContext());
    for (const auto& c : calls) {
        // Refilled before each call, so that a write is blamed on the call that made it.
        dst.Fill(untouched);
        EXPECT_EQ(-1, c.call()) << c.name;
        // Several calls pass null parameters, so -1 alone could have another cause; the text must
        // name the context.
        EXPECT_NE(std::string::npos, ErrorText(engine).find("context")) << c.name << ": " << ErrorText(engine);
        EXPECT_TRUE(dst.pixels == untouched) << c.name << " wrote the destination";
    }
    EXPECT_EQ(0u, PendingGlError());

    // The same calls with the share partner's context current do their work.
    ASSERT_EQ(0, partner.SelectCurContext());
    // Tests for anything but -1 instead of 0, and leaves the pictures themselves unchecked.
    for (const auto& c : calls) EXPECT_NE(-1, c.call()) << c.name << ": " << ErrorText(engine);
    EXPECT_EQ(0u, PendingGlError());
    partner.ReleaseCurContext();
}

}  // namespace
}  // namespace tessaro::test
