// The error message says why the last -1 came, in one line, and stays until the next failure;
// the test message says what the capability test found.
#include "tests/support/EngineFixture.h"

#include <cstring>
#include <functional>
#include <string>

namespace tessaro::test {
namespace {

using Messages = EngineTest;

// Runs the refusals one after another on a single engine, with a successful invert after each. The
// text read after the refusal must contain the expected fragment, and must be identical when read
// again after the success.
TEST_F(Messages, EveryRefusalSaysWhyAndASuccessLeavesIt) {
    Picture src(8, 4), dst(8, 4), small(8, 4), good(8, 4);
    src.Fill(Random(8, 4, 5));
    small.Fill(Random(8, 4, 6));
    // The 8 x 4 pixels of 4 bytes need 128 bytes.
    small.rec.iCpuSize = 100;  // of 128
    // A copy of the record still points at dst's pixels, so only the field changed below makes it
    // invalid.
    GpuCpuBuffer empty = dst.rec;
    empty.iWidth = 0;
    GpuCpuBuffer noMemory = dst.rec;
    noMemory.pPixels = nullptr;
    GlowParams glow{};
    LutParams lut{0, 2.0f};
    // Eight entries of four floats, 16 bytes each, make 128 bytes; the record below lays them out
    // as 4 x 2.
    float entries[2 * 2 * 2 * 4] = {};
    GpuCpuBuffer table = src.rec;
    table.iWidth = 4;
    table.iHeight = 2;
    table.pPixels = reinterpret_cast<unsigned char*>(entries);
    table.iCpuSize = 64;  // of 128
    tagPicProps props{0, 8, 4, {}};
    const struct {
        const char* call;
        // Held as a function so that the call runs inside the loop, right before its message is
        // read. Called while the table is built, each failure would replace the message of the one
        // before. The lambdas capture the locals above by reference.
        std::function<int()> run;
        const char* says;
    } cases[] = {
        {"null destination", [&] { return engine.GPU_Invert(&src.rec, 0, nullptr, 1); }, "destination is missing"},
        {"0 wide", [&] { return engine.GPU_Invert(&src.rec, 0, &empty, 1); }, "0 x 4 is not a picture size"},
        {"70000 x 70000",
         [&] {
             // 70000 x 70000 is 4,900,000,000, more than 32 bits hold; a wrapped product would be
             // 605,032,704, so the refusal must not rest on 32-bit arithmetic.
             GpuCpuBuffer huge = src.rec;
             huge.iWidth = huge.iHeight = 70000;
             return engine.GPU_Invert(&huge, 0, &dst.rec, 1);
         },
         "first source of 70000 x 70000"},
        {"source smaller than stated", [&] { return engine.GPU_Invert(&small.rec, 0, &dst.rec, 1); }, "states 100 bytes"},
        {"no such effect", [&] { return engine.GPU_ResizeARGB(&src.rec, &dst.rec, 0, 0); }, "effect 1:"},
        {"no destination memory", [&] { return engine.GPU_GlowARGB(&src.rec, 0, &noMemory, &glow); }, "read back"},
        {"no picture description",
         [&] { return engine.Img_GlowARGB(src.pixels.data(), nullptr, 0, dst.pixels.data(), &props, &glow); },
         "tagPicProps"},
        {"table too small", [&] { return engine.GPU_Lut(&src.rec, &table, 0, &dst.rec, &lut); }, "table of 4 x 2 states 64"},
        {"mixer without a record", [&] { return engine.Mix_AddMixLayer(nullptr); }, "Mix_AddMixLayer: the MixLayersData"},
        {"unknown test", [&] { return engine.MakeTest(14); }, "MakeTest 14"},
        {"no context",
         [&] {
             // The status is kept while the context is selected again, because the loop's next
             // invert needs it. That selection must also leave the error text alone, since the
             // text is read only after this lambda returns.
             engine.ReleaseCurContext();
             const int status = engine.GPU_Invert(&src.rec, 0, &dst.rec, 1);
             engine.SelectCurContext();
             return status;
         },
         "no GL context is current"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(-1, c.run()) << c.call;
        const std::string text = ErrorText(engine);
        EXPECT_NE(std::string::npos, text.find(c.says)) << c.call << ": \"" << text << "\"";
        EXPECT_EQ(std::string::npos, text.find('\n')) << c.call << ": one line";
        // Has to succeed for the next check to mean anything: another failure would put its own
        // text in place of the one being compared.
        ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &good.rec, 1));
        EXPECT_EQ(text, ErrorText(engine)) << c.call << ": kept after a success";
    }
}

TEST_F(Messages, TheCapabilityTestNamesTheGlAndEachExtension) {
    char buf[300];
    // GetTestMsg writes a terminator only when the text is shorter than the buffer, and the
    // std::string below relies on one.
    ASSERT_EQ(0, engine.GetTestMsg(buf, sizeof buf));
    const std::string text(buf);
    EXPECT_EQ(0u, text.find("GL ")) << text;
    EXPECT_NE(std::string::npos, text.find("; renderer ")) << text;
    for (const char* name : {"GL_EXT_framebuffer_object present", "GL_ARB_fragment_program present",
                             "GL_EXT_texture_filter_anisotropic present"}) {
        EXPECT_NE(std::string::npos, text.find(name)) << text;
    }
}

}  // namespace
}  // namespace tessaro::test
