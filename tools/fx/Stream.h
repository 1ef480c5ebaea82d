// Raw BGRA frames through a chain: width x height x 4 bytes per frame, no header, from a file or
// standard input ("-") to a file or standard output ("-"). Reading the next frame and writing the
// previous one run on threads of their own while the GPU renders the current one.
#pragma once

#include "tools/fx/Chain.h"

#include <string>

namespace tessaro::fx {

// Returns the number of frames processed; throws Error on a short last frame (BadInput), a read
// or write failure or a failed effect. A progress line goes to stderr when it is a terminal.
long long RunStream(Chain& chain, const std::string& input, const std::string& output);

}  // namespace tessaro::fx
