// An output that never clobbers what its path points at. A regular file (or, through a symbolic
// link, the file the link names; the link stays) appears only when complete: it is written to a
// temporary file beside it and renamed over it on Commit, and without Commit, or when the tool
// is stopped by SIGINT, SIGTERM or SIGHUP, the temporary file is removed. Anything else (a
// device such as /dev/null, a FIFO, /dev/stdout and the like) is written directly. The path "-"
// is standard output.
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
    // The name for messages: the path, or "standard output".
    std::string Name() const;
    bool IsStdout() const { return path_ == "-"; }
    void Commit();

private:
    std::string path_;
    std::string target_;  // the regular file replaced on Commit; empty when written directly
    std::string temp_;
    int fd_ = -1;
    int slot_ = -1;  // in the list of temporaries removed on a signal
    bool committed_ = false;
};

// Throws BadInput when nothing could be written at `path` (a folder, or a path in a missing
// folder), so that the tool refuses before any work.
void CheckOutputPath(const std::string& path);

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files of open outputs before the tool
// ends; once per process.
void RemoveTemporariesOnSignals();

// Writes all `size` bytes to `fd`; false with errno set on failure.
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace tessaro::fx
