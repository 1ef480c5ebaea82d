// Frames through several workers at once, each on a thread of its own (and so with a GL context
// of its own): the input is read in order on one thread, every frame goes to whichever worker is
// free, and the results are written in input order on the calling thread. A worker sees the
// index of each frame, so whatever a frame's result depends on besides its bytes comes from the
// index and the output is the same whatever the number of workers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace tessaro::fx {

class FrameWorker {
public:
    virtual ~FrameWorker() = default;
    // Turns frame `index` into its result, leaving `in` as it is; throws to stop the run.
    virtual void Process(long long index, std::uint8_t* in, std::uint8_t* out) = 0;
};

struct FrameJob {
    int jobs = 1;  // workers, 1 or more
    std::size_t inBytes = 0;
    std::size_t outBytes = 0;
    // Called on each worker's thread before its first frame, and the worker is destroyed there.
    std::function<std::unique_ptr<FrameWorker>(int worker)> makeWorker;
    // Fills the next frame of the input; false at its end. Called in order on one thread, the
    // only one that writes the inputs: the input it filled last is still intact while it fills
    // the next (which may be the same buffer again).
    std::function<bool(std::uint8_t* in)> read;
    // Takes the next result, in input order, on the calling thread.
    std::function<void(std::uint8_t* out)> write;
    // Called once when the run stops early, so that a read waiting for input returns.
    std::function<void()> cancel;
};

// Runs the job and returns the number of results written. When a worker, a read or a write
// throws, every result of the frames before it is still written (a failed write ends at once),
// nothing after it, and the first such exception in input order is rethrown here.
long long RunFrames(const FrameJob& job);

}  // namespace tessaro::fx
