#include "tools/fx/Stream.h"

#include "tools/fx/Error.h"
#include "tools/fx/FramePool.h"
#include "tools/fx/Gpu.h"
#include "tools/fx/OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace tessaro::fx {
namespace {

class Progress {
public:
    Progress() : enabled_(isatty(STDERR_FILENO) == 1), start_(Clock::now()), last_(start_) {}
    void Frame(long long frames) {
        if (!enabled_) return;
        const auto now = Clock::now();
        if (now - last_ < std::chrono::milliseconds(500)) return;
        last_ = now;
        Print(frames, now);
    }
    void Done(long long frames) {
        if (!enabled_) return;
        Print(frames, Clock::now());
        std::fputc('\n', stderr);
    }

private:
    using Clock = std::chrono::steady_clock;
    void Print(long long frames, Clock::time_point now) {
        const double seconds = std::chrono::duration<double>(now - start_).count();
        std::fprintf(stderr, "\rtessaro-fx: %lld frames, %.1f frames per second ", frames,
                     seconds > 0 ? static_cast<double>(frames) / seconds : 0.0);
        std::fflush(stderr);
    }

    bool enabled_;
    Clock::time_point start_;
    Clock::time_point last_;
};

class InputFd {
public:
    explicit InputFd(const std::string& path) : path_(path) {
        if (path == "-") {
            fd_ = STDIN_FILENO;
            return;
        }
        fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw BadInput(path + ": " + std::strerror(errno));
        owned_ = true;
    }
    ~InputFd() {
        if (owned_) close(fd_);
    }
    InputFd(const InputFd&) = delete;
    InputFd& operator=(const InputFd&) = delete;
    int Fd() const { return fd_; }
    const std::string& Name() const { return path_ == "-" ? kStdin : path_; }

private:
    static inline const std::string kStdin = "standard input";
    std::string path_;
    int fd_ = -1;
    bool owned_ = false;
};

struct Pipe {
    Pipe() {
        if (pipe(fds) != 0) throw Error(kExitFailed, std::string("pipe: ") + std::strerror(errno));
    }
    ~Pipe() {
        close(fds[0]);
        close(fds[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int fds[2] = {-1, -1};
};

// Pipes of 64 KiB cost a switch between processes every 64 KiB of a frame; ask for the largest
// an unprivileged process may set. Not a pipe, or not allowed: nothing changes.
void WidenPipe(int fd) {
    int max = 1 << 20;
    if (std::FILE* f = std::fopen("/proc/sys/fs/pipe-max-size", "r")) {
        if (std::fscanf(f, "%d", &max) != 1) max = 1 << 20;
        std::fclose(f);
    }
    fcntl(fd, F_SETPIPE_SZ, max);
}

// Fills one frame from `fd`: false at the end of the input, with `got` bytes of a short last
// frame; `errorNumber` set on a read failure; a byte on `wake` ends the wait at once.
bool ReadFrame(int fd, int wake, std::uint8_t* buffer, std::size_t bytes, std::size_t* got, int* errorNumber) {
    *got = 0;
    while (*got < bytes) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            *errorNumber = errno;
            return false;
        }
        if (fds[1].revents) {
            *got = 0;
            return false;
        }
        const ssize_t n = read(fd, buffer + *got, bytes - *got);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            *errorNumber = errno;
            return false;
        }
        if (n == 0) return false;
        *got += static_cast<std::size_t>(n);
    }
    return true;
}

// One engine and its chain, on the worker's thread.
class ChainWorker : public FrameWorker {
public:
    ChainWorker(const StreamSpec& spec, bool swap)
        : chain_(Checked(gpu_, spec).Engine(), spec.steps, spec.width, spec.height, spec.fields), swap_(swap) {}
    void Process(long long, std::uint8_t* in, std::uint8_t* out) override {
        chain_.Run(in, out);
        if (swap_) SwapRedBlue(out, static_cast<std::size_t>(chain_.Width()) * static_cast<std::size_t>(chain_.Height()));
    }

private:
    static Gpu& Checked(Gpu& gpu, const StreamSpec& spec) {
        gpu.CheckSize(spec.width, spec.height, spec.fields,
                      "--size " + std::to_string(spec.width) + "x" + std::to_string(spec.height));
        return gpu;
    }
    Gpu gpu_;
    Chain chain_;
    bool swap_;
};

}  // namespace

int DefaultJobs() {
    const unsigned processors = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp((processors + 3) / 4, 1u, 4u));
}

long long RunStream(const StreamSpec& spec, const std::string& input, const std::string& output) {
    InputFd in(input);
    OutputFile out(output);
    WidenPipe(in.Fd());
    WidenPipe(out.Fd());
    const std::size_t frameBytes = static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(spec.height) * 4;
    Pipe wake;
    std::size_t shortFrame = 0;
    int readErrno = 0;
    int writeErrno = 0;
    Progress progress;
    long long frames = 0;
    FrameJob job;
    job.jobs = spec.jobs > 0 ? spec.jobs : DefaultJobs();
    job.inBytes = job.outBytes = frameBytes;
    // The read-back trades bytes 0 and 2; the stream carries BGRA like its input. Several workers
    // each trade their own frames back; beside one, the writing thread has the time to spare.
    const bool workersSwap = job.jobs > 1;
    job.makeWorker = [&](int) { return std::make_unique<ChainWorker>(spec, workersSwap); };
    job.read = [&](std::uint8_t* buffer) {
        std::size_t got = 0;
        if (ReadFrame(in.Fd(), wake.fds[0], buffer, frameBytes, &got, &readErrno)) return true;
        if (!readErrno) shortFrame = got;
        return false;
    };
    job.write = [&](std::uint8_t* buffer) {
        if (!workersSwap) SwapRedBlue(buffer, frameBytes / 4);
        if (!WriteAll(out.Fd(), buffer, frameBytes)) {
            writeErrno = errno;
            throw Error(kExitFailed, (out.IsStdout() ? std::string("standard output") : output) + ": " +
                                         std::strerror(writeErrno));
        }
        progress.Frame(++frames);
    };
    job.cancel = [&] {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = write(wake.fds[1], &byte, 1);
    };
    RunFrames(job);
    progress.Done(frames);
    if (readErrno) throw Error(kExitFailed, in.Name() + ": " + std::strerror(readErrno));
    if (shortFrame) {
        throw BadInput(in.Name() + ": the last frame is short: " + std::to_string(shortFrame) + " of " +
                       std::to_string(frameBytes) + " bytes (frames are " + std::to_string(spec.width) +
                       " x " + std::to_string(spec.height) + " x 4 bytes, BGRA)");
    }
    out.Commit();
    return frames;
}

}  // namespace tessaro::fx
