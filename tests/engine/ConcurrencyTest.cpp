// Engines on several threads, and records that outlive the engine that published them.
#include "tests/support/EngineFixture.h"

#include <atomic>
#include <thread>

namespace tessaro::test {
namespace {

// One engine's work: a chain of two effects over `frames` frames, the last read back.
Pixels RunChain(CTessaroEngine& engine, unsigned seed, int frames) {
    Picture src(64, 32), mid(64, 32), out(64, 32);
    MakeDestination(&mid, 0);
    BrightContrParams p{1.2f, 1, 0.03f, 0.2f, 0.05f, 0, 1, 1, 1, 0, 0};
    Pixels all;
    for (int f = 0; f < frames; ++f) {
        src.Fill(Random(64, 32, seed + static_cast<unsigned>(f)));
        EXPECT_EQ(0, engine.GPU_Invert(&src.rec, f % 2, &mid.rec, 1));
        EXPECT_EQ(0, engine.GPU_BrightContrRGB(&mid.rec, f % 2, &out.rec, &p));
        all.insert(all.end(), out.pixels.begin(), out.pixels.end());
    }
    return all;
}

TEST(Concurrency, TwoEnginesOnTwoThreadsMatchTheSequentialRun) {
    CTessaroEngine a, b;
    ASSERT_EQ(0, a.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, b.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, a.SelectCurContext());
    const Pixels wantA = RunChain(a, 100, 20);
    const Pixels wantB = RunChain(a, 200, 20);
    ASSERT_EQ(0, a.ReleaseCurContext());

    Pixels gotA, gotB;
    std::thread ta([&] {
        ASSERT_EQ(0, a.SelectCurContext());
        gotA = RunChain(a, 100, 20);
        a.ReleaseCurContext();
    });
    std::thread tb([&] {
        ASSERT_EQ(0, b.SelectCurContext());
        gotB = RunChain(b, 200, 20);
        b.ReleaseCurContext();
    });
    ta.join();
    tb.join();
    EXPECT_EQ(wantA, gotA);
    EXPECT_EQ(wantB, gotB);
}

// Two threads fighting over one engine's context: each select either succeeds or gives -1 at
// once, and the fight always ends.
TEST(Concurrency, SelectContentionNeverDeadlocks) {
    CTessaroEngine engine;
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, engine.ReleaseCurContext());
    std::atomic<int> refused{0}, selected{0};
    auto fight = [&] {
        for (int i = 0; i < 300; ++i) {
            const int r = engine.SelectCurContext();
            EXPECT_TRUE(r == 0 || r == -1);
            (r == 0 ? selected : refused)++;
            engine.ReleaseCurContext();
        }
    };
    std::thread t1(fight), t2(fight);
    t1.join();
    t2.join();
    EXPECT_EQ(600, selected + refused);
    EXPECT_GT(selected.load(), 0);
}

TEST(OutlivedRecords, PublishedByAReleasedOrAnotherEngineCountAsMemory) {
    CTessaroEngine first, other;
    ASSERT_EQ(0, other.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, first.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, first.SelectCurContext());
    Picture src(16, 8), published(16, 8), out(16, 8);
    src.Fill(Random(16, 8, 5));
    MakeDestination(&published, 0);
    ASSERT_EQ(0, first.GPU_Invert(&src.rec, 0, &published.rec, 1));
    // The host's own memory copy of that record, newer than nothing the GPU has.
    published.Fill(Uniform(16, 8, 9, 8, 7, 6));
    published.rec.iGpuVersion = published.rec.iVersion + 5;  // claims a newer GPU copy

    ASSERT_EQ(0, other.SelectCurContext());
    ASSERT_EQ(0, other.GPU_Invert(&published.rec, 0, &out.rec, 0));
    EXPECT_TRUE(PixelsNear(out.pixels, SwapRB(published.pixels), 16, 0)) << "another engine's instance";

    ASSERT_EQ(0, first.SelectCurContext());
    ASSERT_EQ(0, first.Gpu_ReleaseEngine());
    ASSERT_EQ(0, other.SelectCurContext());
    ASSERT_EQ(0, other.GPU_BrightContrRGB(&published.rec, 0, &out.rec, nullptr));
    BrightContrParams neutral{1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    ASSERT_EQ(0, other.GPU_BrightContrRGB(&published.rec, 0, &out.rec, &neutral));
    EXPECT_TRUE(PixelsNear(out.pixels, SwapRB(published.pixels), 16, 1)) << "a released engine's instance";
    EXPECT_EQ(0u, PendingGlError());
}

}  // namespace
}  // namespace tessaro::test
