/*
 * Drives an engine through its states from the outside: no kernel yet, ready, no context current,
 * released, initialised again, and sharing with another engine. Calls answer 0 when they are
 * carried out and -1 when they are refused, and results are checked in the picture's memory. The
 * EngineLifecycle cases start from a fixture engine that is initialised with its context current.
 * Those that take that state away put it back before they end: after a release this takes
 * Gpu_InitEngine and then SelectCurContext, after a mere ReleaseCurContext the selection alone.
 */
#include "tests/support/EngineFixture.h"

#include <cstring>

namespace tessaro::test {
namespace {

TEST(Lifecycle, MethodsNeedAKernel) {
    CTessaroEngine engine;
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(-1, engine.GetErrMsg(buf, 8));
    EXPECT_EQ(-1, engine.GetTestMsg(buf, 8));
    // A refused call leaves the caller's buffer as it was, without even a terminator.
    EXPECT_EQ('x', buf[0]);
    EXPECT_EQ(-1, engine.SelectCurContext());
    EXPECT_EQ(-1, engine.ReleaseCurContext());
    EXPECT_EQ(-1, engine.MakeTest(2));
    // Releasing an engine that was never initialised counts as success, unlike the other calls
    // here.
    EXPECT_EQ(0, engine.Gpu_ReleaseEngine());
    Picture src(4, 4), dst(4, 4);
    EXPECT_EQ(-1, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
}

using EngineLifecycle = EngineTest;

TEST_F(EngineLifecycle, MakeTestTable) {
    const struct {
        int test;
        int result;
    } cases[] = {{0, -1}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, -1}, {6, 0}, {13, 0}, {14, -1}, {-1, -1}};
    for (const auto& c : cases) EXPECT_EQ(c.result, engine.MakeTest(c.test)) << "test " << c.test;
}

// Bounded copies: NUL padding up to the size, no terminator when the text is longer, nothing for
// a null buffer or a size of 0 or less. A fresh engine has had no failure.
TEST_F(EngineLifecycle, MessagesAreBoundedCopies) {
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(0, engine.GetErrMsg(buf, 8));
    for (char c : buf) EXPECT_EQ('\0', c);
    char test[300];
    ASSERT_EQ(0, engine.GetTestMsg(test, sizeof test));
    // The text has to be longer than the 3 bytes asked for below, or the copy would be padded
    // instead of cut.
    ASSERT_GT(std::strlen(test), 3u);
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(0, engine.GetTestMsg(buf, 3));
    EXPECT_EQ(0, std::memcmp(buf, test, 3));
    // A size of 3 writes bytes 0 to 2 only, so byte 3 still holds the fill and not a terminator.
    EXPECT_EQ('x', buf[3]);
    EXPECT_EQ(0, engine.GetErrMsg(nullptr, 8));
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(0, engine.GetErrMsg(buf, -4));
    EXPECT_EQ(0, engine.GetTestMsg(buf, 0));
    EXPECT_EQ('x', buf[0]);
}

TEST_F(EngineLifecycle, SecondInitReplacesTheKernel) {
    Picture src(4, 2), dst(4, 2);
    src.Fill(Gradient(4, 2));
    MakeDestination(&dst, 0);
    ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, engine.SelectCurContext());
    // The published result belonged to the first kernel: the record is a memory picture again.
    Picture out(4, 2);
    dst.Fill(Uniform(4, 2, 10, 20, 30, 40));
    // A flag of 0 copies instead of inverting, so the output shows which pixels were read: 10, 20,
    // 30, 40 in memory comes back as 30, 20, 10, 40.
    ASSERT_EQ(0, engine.GPU_Invert(&dst.rec, 0, &out.rec, 0));
    EXPECT_TRUE(PixelsNear(out.pixels, SwapRB(dst.pixels), 4, 0));
}

TEST_F(EngineLifecycle, ReleaseWithNoContextCurrentThenEntryPointsFail) {
    Picture src(4, 2), dst(4, 2);
    src.Fill(Gradient(4, 2));
    ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
    ASSERT_EQ(0, engine.ReleaseCurContext());
    EXPECT_EQ(0, engine.Gpu_ReleaseEngine());
    EXPECT_EQ(-1, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
    // With the kernel gone there is no context to select, so a new Gpu_InitEngine has to come
    // first.
    EXPECT_EQ(-1, engine.SelectCurContext());
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, engine.SelectCurContext());
}

TEST_F(EngineLifecycle, EntryPointWithNoContextCurrentReturnsMinusOne) {
    Picture src(4, 2), dst(4, 2);
    src.Fill(Gradient(4, 2));
    ASSERT_EQ(0, engine.ReleaseCurContext());
    EXPECT_EQ(-1, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
    EXPECT_EQ(-1, engine.GPU_BrightContrRGB(&src.rec, 0, &dst.rec, nullptr));
    ASSERT_EQ(0, engine.SelectCurContext());
}

TEST_F(EngineLifecycle, IsGpuEnabledLeavesTheEngineReady) {
    EXPECT_EQ(1, engine.isGpuEnabled());
    EXPECT_EQ(1, engine.isGpuEnabled());
    Picture src(4, 2), dst(4, 2);
    src.Fill(Gradient(4, 2));
    // Selects again rather than count on isGpuEnabled to have left the context current.
    ASSERT_EQ(0, engine.SelectCurContext());
    EXPECT_EQ(0, engine.GPU_Invert(&src.rec, 0, &dst.rec, 0));
    EXPECT_TRUE(PixelsNear(dst.pixels, SwapRB(src.pixels), 4, 0));
}

TEST_F(EngineLifecycle, ResizeHasNoEffectClass) {
    Picture src(4, 2), dst(4, 2);
    src.Fill(Gradient(4, 2));
    tagPicProps props{0, 4, 2, {}};
    EXPECT_EQ(-1, engine.GPU_ResizeARGB(&src.rec, &dst.rec, 0, 0));
    EXPECT_EQ(-1, engine.Img_ResizeARGB(src.pixels.data(), dst.pixels.data(), &props, &props, nullptr, nullptr, 0, 0));
}

TEST(Sharing, TextureOfOneEngineIsUsableInTheOther) {
    CTessaroEngine first, second, lonely, unused;
    ASSERT_EQ(0, first.Gpu_InitEngine(0, 0, 0, nullptr));
    // The partner is named before this engine's own Gpu_InitEngine, and after the partner has its
    // kernel.
    second.SetShareListsInstance(&first);
    ASSERT_EQ(0, second.Gpu_InitEngine(0, 0, 0, nullptr));
    lonely.SetShareListsInstance(&unused);  // never initialised: no sharing, still fine
    ASSERT_EQ(0, lonely.Gpu_InitEngine(0, 0, 0, nullptr));

    // A picture published by the first engine is read by the second without a read-back.
    Picture src(4, 2), mid(4, 2), out(4, 2);
    src.Fill(Gradient(4, 2));
    MakeDestination(&mid, 0);
    ASSERT_EQ(0, first.SelectCurContext());
    ASSERT_EQ(0, first.GPU_Invert(&src.rec, 0, &mid.rec, 1));
    ASSERT_EQ(0, second.SelectCurContext());
    ASSERT_EQ(0, second.GPU_Invert(&mid.rec, 0, &out.rec, 1));
    EXPECT_TRUE(PixelsNear(out.pixels, SwapRB(src.pixels), 4, 0));  // inverted twice, read back once
    EXPECT_EQ(0u, PendingGlError());
}

}  // namespace
}  // namespace tessaro::test
