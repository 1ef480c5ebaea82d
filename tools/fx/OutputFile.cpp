#include "tools/fx/OutputFile.h"

#include "tools/fx/Error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro::fx {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (IsStdout()) {
        fd_ = STDOUT_FILENO;
        return;
    }
    if (path_.empty()) throw BadInput("empty output path");
    temp_ = path_ + ".XXXXXX";
    fd_ = mkstemp(temp_.data());
    if (fd_ < 0) throw BadInput(path_ + ": " + std::strerror(errno));
    // mkstemp makes the file private; give it the permissions a plain create would.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
}

OutputFile::~OutputFile() {
    if (IsStdout()) return;
    if (fd_ >= 0) close(fd_);
    if (!committed_) unlink(temp_.c_str());
}

void OutputFile::Commit() {
    if (IsStdout()) return;
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 || std::rename(temp_.c_str(), path_.c_str()) != 0) {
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
