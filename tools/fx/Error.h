// The tool's failures: a message for stderr and the exit status it ends the program with.
#pragma once

#include <stdexcept>
#include <string>

namespace tessaro::fx {

enum ExitStatus {
    kExitOk = 0,
    kExitFailed = 1,    // the GPU or an effect failed
    kExitBadInput = 2,  // arguments, files, pictures or streams the tool cannot use
};

struct Error : std::runtime_error {
    Error(int exitStatus, const std::string& message) : std::runtime_error(message), status(exitStatus) {}
    int status;
};

// Bad input from the command line, a file or a stream.
inline Error BadInput(const std::string& message) { return Error(kExitBadInput, message); }

}  // namespace tessaro::fx
