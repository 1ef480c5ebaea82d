#include "tools/fx/Stream.h"

#include "tools/fx/Error.h"
#include "tools/fx/OutputFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace tessaro::fx {
namespace {

// Frames in flight per direction: one being transferred, one being rendered, one spare.
constexpr int kSlots = 3;

// Buffer indices handed from one thread to another, first in first out.
class SlotQueue {
public:
    void Push(int slot) {
        {
            std::lock_guard lock(mutex_);
            ring_[(head_ + count_) % kSlots] = slot;
            ++count_;
        }
        ready_.notify_one();
    }
    // False once cancelled, or once closed and drained.
    bool Pop(int* slot) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return cancelled_ || closed_ || count_ > 0; });
        if (cancelled_ || count_ == 0) return false;
        *slot = ring_[head_];
        head_ = (head_ + 1) % kSlots;
        --count_;
        return true;
    }
    void Close() { Set(&closed_); }
    void Cancel() { Set(&cancelled_); }

private:
    void Set(bool* flag) {
        {
            std::lock_guard lock(mutex_);
            *flag = true;
        }
        ready_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::array<int, kSlots> ring_{};
    int head_ = 0;
    int count_ = 0;
    bool closed_ = false;
    bool cancelled_ = false;
};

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

// Shared by the three threads; each result field is written by one thread and read after joining.
// An input slot holds the main frame and, after it, one frame of each extra stream.
struct Pipeline {
    std::size_t frameBytes = 0;
    std::vector<int> extraFds;
    std::vector<const std::string*> extraNames;
    std::array<std::vector<std::uint8_t>, kSlots> in, out;
    SlotQueue freeIn, filledIn, freeOut, filledOut;
    Pipe wake;  // written to stop a reader waiting for input
    std::size_t shortFrame = 0;  // bytes of an incomplete last frame
    const std::string* shortName = nullptr;  // the stream it came from
    const std::string* emptyExtra = nullptr;  // an extra stream without a single frame
    int readErrno = 0;
    const std::string* readName = nullptr;
    int writeErrno = 0;

    void Cancel() {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = write(wake.fds[1], &byte, 1);
        for (SlotQueue* q : {&freeIn, &filledIn, &freeOut, &filledOut}) q->Cancel();
    }
};

enum class Got { Frame, End, Stop };

// Reads one whole frame from `fd` into `buffer`: End at the end of the stream (and a short frame,
// or an error, noted in `p`), Stop when cancelled.
Got ReadFrame(Pipeline& p, int fd, const std::string& name, std::uint8_t* buffer) {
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

void ReadFrames(Pipeline& p, int fd, const std::string& name) {
    const std::size_t extras = p.extraFds.size();
    std::vector<bool> ended(extras, false);
    int slot, previous = -1;
    while (p.freeIn.Pop(&slot)) {
        std::uint8_t* buffer = p.in[static_cast<std::size_t>(slot)].data();
        Got got = ReadFrame(p, fd, name, buffer);
        for (std::size_t k = 0; k < extras && got == Got::Frame; ++k) {
            std::uint8_t* frame = buffer + (k + 1) * p.frameBytes;
            if (!ended[k]) {
                const Got extra = ReadFrame(p, p.extraFds[k], *p.extraNames[k], frame);
                if (extra == Got::Stop) return;
                ended[k] = extra == Got::End;
                if (ended[k] && (p.readErrno || p.shortFrame)) got = Got::End;
                if (ended[k] && previous < 0) {
                    p.emptyExtra = p.extraNames[k];
                    got = Got::End;
                }
            }
            // A shorter extra stream holds its last frame, which is still in the previous slot:
            // only this thread writes the slots.
            if (ended[k] && got == Got::Frame) {
                std::memcpy(frame, p.in[static_cast<std::size_t>(previous)].data() + (k + 1) * p.frameBytes,
                            p.frameBytes);
            }
        }
        if (got == Got::Stop) return;
        if (got == Got::End) break;
        p.filledIn.Push(slot);
        previous = slot;
    }
    p.filledIn.Close();
}

void WriteFrames(Pipeline& p, int fd) {
    int slot;
    while (p.filledOut.Pop(&slot)) {
        std::uint8_t* buffer = p.out[static_cast<std::size_t>(slot)].data();
        // The read-back trades bytes 0 and 2; the stream carries BGRA like its input.
        SwapRedBlue(buffer, p.frameBytes / 4);
        if (!WriteAll(fd, buffer, p.frameBytes)) {
            p.writeErrno = errno;
            p.freeOut.Cancel();
            return;
        }
        p.freeOut.Push(slot);
    }
}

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

long long RunStream(Chain& chain, const std::string& input, const std::string& output, bool quiet) {
    InputFd in(input);
    const std::vector<std::string> extraPaths = chain.Plan().ExtraStreams();
    std::vector<std::unique_ptr<InputFd>> extras;
    for (const std::string& path : extraPaths) extras.push_back(std::make_unique<InputFd>(path));
    OutputFile out(output);
    WidenPipe(in.Fd());
    WidenPipe(out.Fd());
    Pipeline p;
    p.frameBytes = static_cast<std::size_t>(chain.Width()) * static_cast<std::size_t>(chain.Height()) * 4;
    for (const auto& e : extras) {
        WidenPipe(e->Fd());
        p.extraFds.push_back(e->Fd());
        p.extraNames.push_back(&e->Name());
    }
    for (int i = 0; i < kSlots; ++i) {
        p.in[static_cast<std::size_t>(i)].resize(p.frameBytes * (1 + extras.size()));
        p.out[static_cast<std::size_t>(i)].resize(p.frameBytes);
        p.freeIn.Push(i);
        p.freeOut.Push(i);
    }
    Progress progress(quiet);
    long long frames = 0;
    std::thread reader(ReadFrames, std::ref(p), in.Fd(), std::cref(in.Name()));
    std::thread writer(WriteFrames, std::ref(p), out.Fd());
    try {
        int src, dst;
        while (p.filledIn.Pop(&src) && p.freeOut.Pop(&dst)) {
            chain.Run(frames, p.in[static_cast<std::size_t>(src)].data(), p.out[static_cast<std::size_t>(dst)].data());
            p.freeIn.Push(src);
            p.filledOut.Push(dst);
            progress.Frame(++frames);
        }
    } catch (...) {
        p.Cancel();
        reader.join();
        writer.join();
        throw;
    }
    p.filledOut.Close();
    writer.join();
    if (p.writeErrno) p.Cancel();
    reader.join();
    if (p.writeErrno == EPIPE) throw BadInput(out.Name() + ": the reader went away (" + std::strerror(EPIPE) + ")");
    if (p.writeErrno) throw Error(kExitFailed, out.Name() + ": " + std::strerror(p.writeErrno));
    if (p.readErrno) throw Error(kExitFailed, *p.readName + ": " + std::strerror(p.readErrno));
    if (p.shortFrame) {
        throw BadInput(*p.shortName + ": the last frame is short: " + std::to_string(p.shortFrame) + " of " +
                       std::to_string(p.frameBytes) + " bytes (frames are " + std::to_string(chain.Width()) +
                       " x " + std::to_string(chain.Height()) + " x 4 bytes, BGRA)");
    }
    if (p.emptyExtra) throw BadInput(*p.emptyExtra + ": no frames");
    if (frames == 0) throw BadInput(in.Name() + ": no frames");
    out.Commit();
    progress.Done(frames);
    return frames;
}

}  // namespace tessaro::fx
