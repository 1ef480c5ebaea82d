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

// The progress line, on a terminal only, and the summary at the end of the stream, always
// unless quiet.
class Progress {
public:
    explicit Progress(bool quiet)
        : live_(!quiet && isatty(STDERR_FILENO) == 1), quiet_(quiet), start_(Clock::now()), last_(start_) {}
    void Frame(long long frames) {
        if (!live_) return;
        const auto now = Clock::now();
        if (now - last_ < std::chrono::milliseconds(500)) return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        std::fprintf(stderr, "\rtessaro-fx: %lld frames, %.1f frames per second ", frames,
                     seconds > 0 ? static_cast<double>(frames) / seconds : 0.0);
        std::fflush(stderr);
    }
    void Done(long long frames) {
        if (quiet_) return;
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        std::fprintf(stderr, "%stessaro-fx: %lld frames in %.2f s, %.1f frames per second\n", live_ ? "\r" : "",
                     frames, seconds, seconds > 0 ? static_cast<double>(frames) / seconds : 0.0);
    }

private:
    using Clock = std::chrono::steady_clock;
    bool live_;
    bool quiet_;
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

// What the reading thread found, read by the others after the run.
struct ReadState {
    std::size_t frameBytes = 0;
    std::vector<int> extraFds;
    std::vector<const std::string*> extraNames;
    std::vector<bool> ended;  // extra streams that ended and hold their last frame
    const std::uint8_t* previous = nullptr;  // the input slot read last
    Pipe wake;  // written to stop a reader waiting for input
    std::size_t shortFrame = 0;  // bytes of an incomplete last frame
    const std::string* shortName = nullptr;  // the stream it came from
    const std::string* emptyExtra = nullptr;  // an extra stream without a single frame
    int readErrno = 0;
    const std::string* readName = nullptr;
};

enum class Got { Frame, End, Stop };

// Reads one whole frame from `fd` into `buffer`: End at the end of the stream (and a short frame,
// or an error, noted in `p`), Stop when cancelled.
Got ReadFrame(ReadState& p, int fd, const std::string& name, std::uint8_t* buffer) {
    std::size_t got = 0;
    while (got < p.frameBytes) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {p.wake.fds[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            p.readErrno = errno;
            p.readName = &name;
            return Got::End;
        }
        if (fds[1].revents) return Got::Stop;
        const ssize_t n = read(fd, buffer + got, p.frameBytes - got);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            p.readErrno = errno;
            p.readName = &name;
            return Got::End;
        }
        if (n == 0) {
            if (got > 0) {
                p.shortFrame = got;
                p.shortName = &name;
            }
            return Got::End;
        }
        got += static_cast<std::size_t>(n);
    }
    return Got::Frame;
}

// One input slot: the main frame and, after it, one frame of each extra stream. False at the end
// of the input or when cancelled.
bool ReadSlot(ReadState& p, int fd, const std::string& name, std::uint8_t* buffer) {
    Got got = ReadFrame(p, fd, name, buffer);
    for (std::size_t k = 0; k < p.extraFds.size() && got == Got::Frame; ++k) {
        std::uint8_t* frame = buffer + (k + 1) * p.frameBytes;
        if (!p.ended[k]) {
            const Got extra = ReadFrame(p, p.extraFds[k], *p.extraNames[k], frame);
            if (extra == Got::Stop) return false;
            p.ended[k] = extra == Got::End;
            if (p.ended[k] && (p.readErrno || p.shortFrame)) got = Got::End;
            if (p.ended[k] && !p.previous) {
                p.emptyExtra = p.extraNames[k];
                got = Got::End;
            }
        }
        // A shorter extra stream holds its last frame, which is still in the slot read before:
        // only the reading thread writes input slots (and it may be this very slot again).
        if (p.ended[k] && got == Got::Frame) {
            std::memmove(frame, p.previous + (k + 1) * p.frameBytes, p.frameBytes);
        }
    }
    if (got != Got::Frame) return false;
    p.previous = buffer;
    return true;
}

// One engine and its chain, on the worker's thread. Beside several workers each trades bytes 0
// and 2 of its own results back (the read-back trades them; the stream carries BGRA like its
// input); beside one the writing thread has the time to spare and does it.
class ChainWorker : public FrameWorker {
public:
    ChainWorker(const Program& program, bool swap)
        : chain_(Checked(gpu_, program).Engine(), program), swap_(swap) {}
    void Process(long long index, std::uint8_t* in, std::uint8_t* out) override {
        chain_.Run(index, in, out);
        if (swap_) SwapRedBlue(out, static_cast<std::size_t>(chain_.Width()) * static_cast<std::size_t>(chain_.Height()));
    }

private:
    static Gpu& Checked(Gpu& gpu, const Program& program) {
        gpu.CheckSize(program.width, program.height, program.fields,
                      "--size " + std::to_string(program.width) + "x" + std::to_string(program.height));
        return gpu;
    }
    Gpu gpu_;
    Chain chain_;
    bool swap_;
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

}  // namespace

int DefaultJobs() {
    const unsigned processors = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp((processors + 3) / 4, 1u, 4u));
}

long long RunStream(const Program& program, int jobs, const std::string& input, const std::string& output,
                    bool quiet) {
    InputFd in(input);
    const std::vector<std::string> extraPaths = program.ExtraStreams();
    std::vector<std::unique_ptr<InputFd>> extras;
    for (const std::string& path : extraPaths) extras.push_back(std::make_unique<InputFd>(path));
    OutputFile out(output);
    WidenPipe(in.Fd());
    WidenPipe(out.Fd());
    ReadState p;
    p.frameBytes = static_cast<std::size_t>(program.width) * static_cast<std::size_t>(program.height) * 4;
    for (const auto& e : extras) {
        WidenPipe(e->Fd());
        p.extraFds.push_back(e->Fd());
        p.extraNames.push_back(&e->Name());
    }
    p.ended.assign(extras.size(), false);
    Progress progress(quiet);
    long long frames = 0;
    int writeErrno = 0;
    FrameJob job;
    job.jobs = jobs > 0 ? jobs : DefaultJobs();
    job.inBytes = p.frameBytes * (1 + extras.size());
    job.outBytes = p.frameBytes;
    const bool workersSwap = job.jobs > 1;
    job.makeWorker = [&](int) { return std::make_unique<ChainWorker>(program, workersSwap); };
    job.read = [&](std::uint8_t* buffer) { return ReadSlot(p, in.Fd(), in.Name(), buffer); };
    job.write = [&](std::uint8_t* buffer) {
        if (!workersSwap) SwapRedBlue(buffer, p.frameBytes / 4);
        if (!WriteAll(out.Fd(), buffer, p.frameBytes)) {
            writeErrno = errno;
            if (writeErrno == EPIPE) {
                throw BadInput(out.Name() + ": the reader went away (" + std::strerror(EPIPE) + ")");
            }
            throw Error(kExitFailed, out.Name() + ": " + std::strerror(writeErrno));
        }
        progress.Frame(++frames);
    };
    job.cancel = [&] {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = write(p.wake.fds[1], &byte, 1);
    };
    RunFrames(job);
    if (p.readErrno) throw Error(kExitFailed, *p.readName + ": " + std::strerror(p.readErrno));
    if (p.shortFrame) {
        throw BadInput(*p.shortName + ": the last frame is short: " + std::to_string(p.shortFrame) + " of " +
                       std::to_string(p.frameBytes) + " bytes (frames are " + std::to_string(program.width) +
                       " x " + std::to_string(program.height) + " x 4 bytes, BGRA)");
    }
    if (p.emptyExtra) throw BadInput(*p.emptyExtra + ": no frames");
    if (frames == 0) throw BadInput(in.Name() + ": no frames");
    out.Commit();
    progress.Done(frames);
    return frames;
}

}  // namespace tessaro::fx
