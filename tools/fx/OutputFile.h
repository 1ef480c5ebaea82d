// An output that appears at its path only when complete: written to a temporary file beside the
// path and renamed over it on Commit. Without Commit the temporary file is removed, so a failure
// leaves nothing half-written. The path "-" is standard output, written directly.
#pragma once

#include <string>

namespace tessaro::fx {

class OutputFile {
public:
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    bool IsStdout() const { return path_ == "-"; }
    void Commit();

private:
    std::string path_;
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
};

// Writes all `size` bytes to `fd`; false with errno set on failure.
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace tessaro::fx
