// Long runs: engine cycles and a long chain of frames, with the resident memory watched.
#include "tests/support/EngineFixture.h"

#include <fstream>
#include <iostream>

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#  include <psapi.h>
#endif

namespace tessaro::test {
namespace {

// AddressSanitizer keeps freed memory in quarantine, so resident memory says nothing there; the
// sanitizer build still runs the loops for the faults it finds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeaningful = false;
#else
constexpr bool kMemoryIsMeaningful = true;
#endif

// Under Wine the wineserver opens files, so /proc/self would be the server's: a Windows
// program asks for its own working set instead.
long ResidentKiB() {
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<long>(counters.WorkingSetSize / 1024);
#else
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;
#endif
}

TEST(Soak, TwoHundredInitReleaseCycles) {
    Picture src(64, 36), dst(64, 36);
    src.Fill(Random(64, 36, 1));
    long afterWarmUp = 0;
    for (int cycle = 0; cycle < 200; ++cycle) {
        CTessaroEngine engine;
        ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr)) << cycle;
        ASSERT_EQ(0, engine.SelectCurContext());
        ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
        ASSERT_EQ(0u, PendingGlError());
        engine.ReleaseCurContext();
        ASSERT_EQ(0, engine.Gpu_ReleaseEngine());
        if (cycle == 19) afterWarmUp = ResidentKiB();
    }
    const long end = ResidentKiB();
    std::cout << "resident memory after warm-up " << afterWarmUp << " KiB, after 200 cycles " << end << " KiB\n";
    if (kMemoryIsMeaningful) {
        EXPECT_LT(end - afterWarmUp, 32 * 1024);
    }
}

TEST(Soak, TwoThousandFramesThroughAChainOfThree) {
    CTessaroEngine engine;
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, engine.SelectCurContext());
    Picture src(640, 360), a(640, 360), b(640, 360), out(640, 360);
    MakeDestination(&a, 0);
    MakeDestination(&b, 0);
    src.Fill(Random(640, 360, 2));
    BrightContrParams p{1.1f, 1, 0.02f, 0.1f, 0, 0, 1, 1, 1, 0, 0};
    long afterWarmUp = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        src.pixels[static_cast<std::size_t>(frame % 1000) * 4] ^= 0xFF;  // new content every frame
        src.Touch();
        ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &a.rec, 1));
        ASSERT_EQ(0, engine.GPU_BrightContrRGB(&a.rec, 0, &b.rec, &p));
        ASSERT_EQ(0, engine.GPU_Invert(&b.rec, 0, &out.rec, 0));
        if (frame == 100) afterWarmUp = ResidentKiB();
    }
    EXPECT_EQ(0u, PendingGlError());
    const long end = ResidentKiB();
    std::cout << "resident memory after warm-up " << afterWarmUp << " KiB, after 2000 frames " << end << " KiB\n";
    if (kMemoryIsMeaningful) {
        EXPECT_LT(end - afterWarmUp, 8 * 1024);
    }
}

}  // namespace
}  // namespace tessaro::test
