// Frames through several workers: results in input order, the same bytes as one worker (also
// with a GL engine per worker), and every failure stops the run after the frames before it.
#include "tests/support/Picture.h"
#include "tools/fx/Chain.h"
#include "tools/fx/Error.h"
#include "tools/fx/FramePool.h"
#include "tools/fx/Gpu.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <new>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

// Allocations of the whole process while `gCounting` is set, counted by replacing operator new;
// the address sanitizer keeps its own, so there the count is not taken.
#if defined(__SANITIZE_ADDRESS__)
#  define TESSARO_COUNT_ALLOCATIONS 0
#else
#  define TESSARO_COUNT_ALLOCATIONS 1
#endif
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};

#if TESSARO_COUNT_ALLOCATIONS
// GCC pairs the replaced operators with malloc and free as with its own and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace tessaro::fx {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kBytes = 16;

// Frame i holds bytes i, i+1, ...; its result is the bytes shifted by the frame index plus the
// worker's own view of time: a later frame often finishes first.
class SlowWorker : public FrameWorker {
public:
    explicit SlowWorker(int throwAt) : throwAt_(throwAt) {}
    void Process(long long index, std::uint8_t* in, std::uint8_t* out) override {
        if (index == throwAt_) throw std::runtime_error("frame " + std::to_string(index));
        std::this_thread::sleep_for(std::chrono::microseconds(((index * 7) % 5) * 300));
        for (std::size_t i = 0; i < kBytes; ++i) out[i] = static_cast<std::uint8_t>(in[i] + 3 * index);
    }

private:
    long long throwAt_;
};

struct Outcome {
    std::vector<Bytes> written;
    std::string error;
    int cancels = 0;
};

// A run of `frames` synthetic frames; a negative `...At` never fails.
Outcome RunSynthetic(int jobs, int frames, int workerThrowsAt = -1, int readThrowsAt = -1, int writeThrowsAt = -1,
                 bool makeThrows = false) {
    Outcome r;
    int next = 0;
    FrameJob job;
    job.jobs = jobs;
    job.inBytes = job.outBytes = kBytes;
    job.makeWorker = [&](int) -> std::unique_ptr<FrameWorker> {
        if (makeThrows) throw std::runtime_error("no engine");
        return std::make_unique<SlowWorker>(workerThrowsAt);
    };
    job.read = [&](std::uint8_t* in) {
        if (next == readThrowsAt) throw std::runtime_error("read " + std::to_string(next));
        if (next == frames) return false;
        for (std::size_t i = 0; i < kBytes; ++i) in[i] = static_cast<std::uint8_t>(next + i);
        ++next;
        return true;
    };
    job.write = [&](std::uint8_t* out) {
        if (static_cast<int>(r.written.size()) == writeThrowsAt) throw std::runtime_error("write");
        r.written.emplace_back(out, out + kBytes);
    };
    job.cancel = [&] { ++r.cancels; };
    try {
        const long long n = RunFrames(job);
        EXPECT_EQ(n, static_cast<long long>(r.written.size()));
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    return r;
}

Bytes Expected(int index) {
    Bytes b(kBytes);
    for (std::size_t i = 0; i < kBytes; ++i) b[i] = static_cast<std::uint8_t>(index + i + 3 * index);
    return b;
}

TEST(FramePool, ResultsComeInInputOrderWhateverTheWorkers) {
    for (int jobs : {1, 2, 3, 8}) {
        const Outcome r = RunSynthetic(jobs, 40);
        ASSERT_EQ(40u, r.written.size()) << jobs << " workers";
        for (int i = 0; i < 40; ++i) EXPECT_EQ(Expected(i), r.written[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ("", r.error);
        EXPECT_EQ(0, r.cancels) << "a run that ends with its input cancels nothing";
    }
    EXPECT_TRUE(RunSynthetic(4, 0).written.empty());
}

// Whatever fails, the frames before it are written (a failed write ends at once), nothing after
// it, the failure comes out of the run, and a read waiting for input is told once.
TEST(FramePool, AFailureStopsAfterTheFramesBeforeIt) {
    const struct {
        const char* what;
        int worker, read, write;
        bool make;
        std::size_t written;
        const char* error;
    } cases[] = {
        {"worker", 13, -1, -1, false, 13, "frame 13"},
        {"first frame's worker", 0, -1, -1, false, 0, "frame 0"},
        {"read", -1, 9, -1, false, 9, "read 9"},
        {"write", -1, -1, 5, false, 5, "write"},
        {"worker set-up", -1, -1, -1, true, 0, "no engine"},
    };
    for (const auto& c : cases) {
        for (int jobs : {1, 4}) {
            const Outcome r = RunSynthetic(jobs, 30, c.worker, c.read, c.write, c.make);
            EXPECT_EQ(c.error, r.error) << c.what << ", " << jobs << " workers";
            ASSERT_EQ(c.written, r.written.size()) << c.what << ", " << jobs << " workers";
            for (std::size_t i = 0; i < r.written.size(); ++i) EXPECT_EQ(Expected(static_cast<int>(i)), r.written[i]);
            EXPECT_EQ(1, r.cancels) << c.what << ", " << jobs << " workers";
        }
    }
}

// Once frames flow, handing them out and back allocates nothing.
TEST(FramePool, SteadyFramesAllocateNothing) {
    if (!TESSARO_COUNT_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's operator new is not counted";
    int next = 0, written = 0, counted = 0;
    FrameJob job;
    job.jobs = 3;
    job.inBytes = job.outBytes = kBytes;
    job.makeWorker = [](int) -> std::unique_ptr<FrameWorker> { return std::make_unique<SlowWorker>(-1); };
    job.read = [&](std::uint8_t* in) {
        std::memset(in, 0, kBytes);
        return next++ < 300;
    };
    job.write = [&](std::uint8_t*) {
        ++written;
        if (written == 20) gCounting = true;
        if (gCounting) ++counted;
        if (written == 280) gCounting = false;
    };
    gAllocations = 0;
    EXPECT_EQ(300, RunFrames(job));
    gCounting = false;
    EXPECT_EQ(261, counted);
    EXPECT_EQ(0, gAllocations.load());
}

// A read that waits for input which never comes (a quiet pipe) returns once cancelled, so a
// failing worker ends the run instead of hanging it.
TEST(FramePool, AFailureWakesAReadThatWaits) {
    std::mutex m;
    std::condition_variable cv;
    bool woken = false;
    int reads = 0;
    FrameJob job;
    job.jobs = 3;
    job.inBytes = job.outBytes = kBytes;
    job.makeWorker = [](int) -> std::unique_ptr<FrameWorker> { return std::make_unique<SlowWorker>(2); };
    job.read = [&](std::uint8_t* in) {
        std::memset(in, 0, kBytes);
        if (reads++ < 3) return true;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return woken; });
        return false;
    };
    job.write = [](std::uint8_t*) {};
    job.cancel = [&] {
        std::lock_guard lock(m);
        woken = true;
        cv.notify_all();
    };
    EXPECT_THROW(RunFrames(job), std::runtime_error);
}

// Each worker has an engine of its own on its own thread: the stream of frames through a chain
// of two effects, one of them ramped over the frames, comes out byte for byte as through one.
TEST(FramePool, EnginesOnSeveralThreadsGiveTheBytesOfOne) {
    constexpr int kW = 64, kH = 36, kFrames = 12;
    const std::size_t bytes = std::size_t{kW} * kH * 4;
    Program program;
    program.steps.push_back(MakeStep(StepSpec{"brightcontr", {"dblContrast=0.3"}, {"dblBrightness=0:0.2"}, {}}, true));
    program.steps.push_back(MakeStep(StepSpec{"swapxy", {}, {}, {}}, true));
    program.width = kW;
    program.height = kH;
    program.frameSeconds = 0.04;
    program.rampFrames = kFrames;
    class ChainWorker : public FrameWorker {
    public:
        explicit ChainWorker(const Program& p) : chain(gpu.Engine(), p) {}
        void Process(long long index, std::uint8_t* in, std::uint8_t* out) override { chain.Run(index, in, out); }
        Gpu gpu;
        Chain chain;
    };
    auto run = [&](int jobs) {
        Bytes all;
        int next = 0;
        FrameJob job;
        job.jobs = jobs;
        job.inBytes = job.outBytes = bytes;
        job.makeWorker = [&](int) { return std::make_unique<ChainWorker>(program); };
        job.read = [&](std::uint8_t* in) {
            if (next == kFrames) return false;
            const test::Pixels p = test::Random(kW, kH, 50 + static_cast<unsigned>(next++));
            std::memcpy(in, p.data(), bytes);
            return true;
        };
        job.write = [&](std::uint8_t* out) { all.insert(all.end(), out, out + bytes); };
        EXPECT_EQ(kFrames, RunFrames(job));
        return all;
    };
    const Bytes one = run(1);
    ASSERT_EQ(bytes * kFrames, one.size());
    EXPECT_EQ(one, run(4));
}

}  // namespace
}  // namespace tessaro::fx
