// Threads that end holding a selection, and engines initialised on several threads at once.
#include "tests/support/EngineFixture.h"

#include <atomic>
#include <thread>
#include <vector>

namespace tessaro::test {
namespace {

TEST(Threads, ASelectionHeldByAnEndedThreadIsFreeAgain) {
    CTessaroEngine engine;
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    // A GL context can be current on one thread at a time, so this thread lets go before the
    // worker selects.
    ASSERT_EQ(0, engine.ReleaseCurContext());
    Picture src(16, 8), dst(16, 8), again(16, 8);
    src.Fill(Random(16, 8, 6));
    std::thread worker([&] {
        ASSERT_EQ(0, engine.SelectCurContext());
        EXPECT_EQ(0, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
        // Ends without ReleaseCurContext.
    });
    // The worker has to be over before this thread selects, as its end is what frees the context;
    // the join also makes dst.pixels ready to read here.
    worker.join();

    ASSERT_EQ(0, engine.SelectCurContext());
    ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &again.rec, 1));
    EXPECT_EQ(dst.pixels, again.pixels);
    std::thread other([&] {
        EXPECT_EQ(0, engine.ReleaseCurContext());  // nothing of this thread's to release
    });
    other.join();
    EXPECT_EQ(0, engine.ReleaseCurContext());
    // Succeeds only if the context is really free, which the 0 from ReleaseCurContext does not
    // show by itself, as the thread above got 0 with nothing to release.
    std::thread next([&] {
        EXPECT_EQ(0, engine.SelectCurContext());
        engine.ReleaseCurContext();
    });
    next.join();
}

TEST(Threads, InitialisationsAndCapabilityTestsInParallelAllSucceed) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 25;
    std::atomic<int> initFailures{0}, notCapable{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // Each thread has its own engine, so the threads meet only in what the library shares
            // between engines. Every Gpu_InitEngine after the first replaces a live kernel, 4 x 25
            // = 100 initialisations in all.
            CTessaroEngine engine;
            for (int i = 0; i < kRounds; ++i) {
                if (engine.Gpu_InitEngine(0, 0, 0, nullptr) != 0) ++initFailures;
                if (engine.isGpuEnabled() != 1) ++notCapable;
            }
            engine.Gpu_ReleaseEngine();
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(0, initFailures.load());
    EXPECT_EQ(0, notCapable.load());
}

}  // namespace
}  // namespace tessaro::test
