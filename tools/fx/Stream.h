// Raw BGRA frames through a chain: width x height x 4 bytes per frame, no header, from a file or
// standard input ("-") to a file or standard output ("-"). Reading the next frame and writing the
// previous one run on threads of their own while the GPU renders the current one.
#pragma once

#include "tools/fx/Chain.h"

#include <string>

namespace tessaro::fx {

// Frames are numbered from 0 in the order they arrive; all the work of one frame is Chain::Run
// with its number (which sets the records' time and ramps) on the chain's engine, so frames may
// be spread over several engines, one chain each, sharing one Program. Extra streams (--second,
// --third) give one frame per frame of the input; one that ends first holds its last frame.
// Returns the number of frames processed; throws Error on an empty input (BadInput, nothing
// written), a short last frame (BadInput), a reader of the output that went away (BadInput), a
// read or write failure or a failed effect. A progress line goes to stderr when it is a
// terminal, and a summary (frames, time, frames per second) at the end unless `quiet`.
long long RunStream(Chain& chain, const std::string& input, const std::string& output, bool quiet = false);

}  // namespace tessaro::fx
