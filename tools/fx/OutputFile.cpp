#include "tools/fx/OutputFile.h"

#include "tools/fx/Error.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro::fx {
namespace {

// Temporary files open at a time, for the signal handler: a stream's output and a picture's.
constexpr int kTemporaries = 4;
char gTemporaries[kTemporaries][PATH_MAX];
std::atomic<bool> gTemporaryUsed[kTemporaries];

int Remember(const std::string& temp) {
    if (temp.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kTemporaries; ++i) {
        if (gTemporaryUsed[i].load()) continue;
        std::memcpy(gTemporaries[i], temp.c_str(), temp.size() + 1);
        gTemporaryUsed[i].store(true);
        return i;
    }
    return -1;
}

void Forget(int slot) {
    if (slot >= 0) gTemporaryUsed[slot].store(false);
}

extern "C" void RemoveTemporariesAndStop(int signal) {
    for (int i = 0; i < kTemporaries; ++i) {
        if (gTemporaryUsed[i].load()) unlink(gTemporaries[i]);
    }
    // The default action ends the process with the signal once this handler returns.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

enum class Kind { New, Regular, Direct, Descriptor };

struct Target {
    Kind kind;
    std::string path;  // the file to replace or create; for Direct, the path as given
    int fd = -1;       // for Descriptor: one of this process's descriptors
};

// A path in this process's descriptor folder (/dev/stdout, /dev/fd/N, /proc/self/fd/N) names the
// descriptor itself, which is written through a duplicate: a pipe stays a pipe and a file opened
// for appending keeps appending.
bool IsOwnDescriptor(const std::string& p, int* fd) {
    char folder[PATH_MAX];
    if (!realpath(Folder(p).c_str(), folder)) return false;
    const std::string own = "/proc/" + std::to_string(getpid()) + "/fd";
    if (folder != own) return false;
    const std::string name = p.substr(p.find_last_of('/') + 1);
    char* end = nullptr;
    const long n = std::strtol(name.c_str(), &end, 10);
    if (name.empty() || *end != '\0' || n < 0 || n > INT_MAX) return false;
    *fd = static_cast<int>(n);
    return true;
}

// Follows symbolic links to what `path` names. Anything else under /proc names no file of its own
// and is written directly.
Target Resolve(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        int fd = -1;
        if (IsOwnDescriptor(p, &fd)) return {Kind::Descriptor, path, fd};
        if (p.starts_with("/proc/")) return {Kind::Direct, path};
        struct stat st {};
        if (lstat(p.c_str(), &st) != 0) {
            if (errno == ENOENT) return {Kind::New, p};
            throw BadInput(path + ": " + std::strerror(errno));
        }
        if (S_ISDIR(st.st_mode)) throw BadInput(path + ": is a folder; give a file name");
        if (S_ISREG(st.st_mode)) return {Kind::Regular, p};
        if (!S_ISLNK(st.st_mode)) return {Kind::Direct, path};
        char link[PATH_MAX];
        const ssize_t n = readlink(p.c_str(), link, sizeof link - 1);
        if (n < 0) throw BadInput(path + ": " + std::strerror(errno));
        link[n] = '\0';
        p = link[0] == '/' ? std::string(link) : Folder(p) + "/" + link;
    }
    throw BadInput(path + ": " + std::strerror(ELOOP));
}

}  // namespace

void RemoveTemporariesOnSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndStop;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
}

void CheckOutputPath(const std::string& path) {
    if (path == "-") return;
    if (path.empty()) throw BadInput("empty output path");
    const Target t = Resolve(path);
    if (t.kind == Kind::New) {
        struct stat st {};
        const std::string folder = Folder(t.path);
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            throw BadInput(path + ": the folder " + folder + " does not exist");
        }
    }
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (IsStdout()) {
        fd_ = STDOUT_FILENO;
        return;
    }
    if (path_.empty()) throw BadInput("empty output path");
    const Target t = Resolve(path_);
    if (t.kind == Kind::Descriptor) {
        fd_ = fcntl(t.fd, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) throw BadInput(path_ + ": " + std::strerror(errno));
        return;
    }
    if (t.kind == Kind::Direct) {
        fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw BadInput(path_ + ": " + std::strerror(errno));
        return;
    }
    target_ = t.path;
    temp_ = target_ + ".XXXXXX";
    // Blocking the signals until the name is on the list keeps a stop in between from leaving it.
    sigset_t block, previous;
    sigemptyset(&block);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&block, s);
    pthread_sigmask(SIG_BLOCK, &block, &previous);
    fd_ = mkostemp(temp_.data(), O_CLOEXEC);
    const int error = errno;
    if (fd_ >= 0) slot_ = Remember(temp_);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (fd_ < 0) throw BadInput(path_ + ": " + std::strerror(error));
    // mkstemp makes the file private; give it the permissions a plain create would, or those of
    // the file it replaces.
    struct stat st {};
    if (t.kind == Kind::Regular && stat(target_.c_str(), &st) == 0) {
        fchmod(fd_, st.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd_, 0666 & ~mask);
    }
}

OutputFile::~OutputFile() {
    if (IsStdout()) return;
    if (fd_ >= 0) close(fd_);
    if (!target_.empty() && !committed_) unlink(temp_.c_str());
    Forget(slot_);
}

std::string OutputFile::Name() const { return IsStdout() ? "standard output" : path_; }

void OutputFile::Commit() {
    if (IsStdout()) return;
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 || (!target_.empty() && std::rename(temp_.c_str(), target_.c_str()) != 0)) {
        throw Error(kExitFailed, path_ + ": " + std::strerror(errno));
    }
    committed_ = true;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace tessaro::fx
