// Raw BGRA frames through a chain: width x height x 4 bytes per frame, no header, from a file or
// standard input ("-") to a file or standard output ("-"). Reading the next frames and writing the
// finished ones run on threads of their own while engines, each on a thread of its own, render
// the frames between.
#pragma once

#include "tools/fx/Chain.h"

#include <string>

namespace tessaro::fx {

// A quarter of the processors, rounded up, from 1 to 4: llvmpipe renders each frame on every
// processor, and beyond that the engines only take each other's time (and fewer rasteriser
// threads per engine make each frame slower than they make the engines faster).
int DefaultJobs();

// Frames are numbered from 0 in the order they arrive; all the work of one frame is Chain::Run
// with its number (which sets the records' time and ramps) on the chain's engine, so the frames
// are spread over `jobs` engines (DefaultJobs() for 0), one chain each, sharing `program`, and
// the results are written in input order, byte for byte as with one engine. Extra streams
// (--second, --third) give one frame per frame of the input; one that ends first holds its last
// frame. Returns the number of frames processed; throws Error on an empty input (BadInput,
// nothing written), a short last frame (BadInput), a reader of the output that went away
// (BadInput), a read or write failure, a failed effect or an engine that does not start, after
// writing the results of the frames before it. A progress line goes to stderr when it is a
// terminal, and a summary (frames, time, frames per second) at the end unless `quiet`.
long long RunStream(const Program& program, int jobs, const std::string& input, const std::string& output,
                    bool quiet = false);

}  // namespace tessaro::fx
