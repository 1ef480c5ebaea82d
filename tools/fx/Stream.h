// Raw BGRA frames through a chain: width x height x 4 bytes per frame, no header, from a file or
// standard input ("-") to a file or standard output ("-"). Reading the next frames and writing the
// finished ones run on threads of their own while engines, each on a thread of its own, render
// the frames between.
#pragma once

#include "tools/fx/Chain.h"

#include <string>
#include <vector>

namespace tessaro::fx {

// The effects of a stream, for engines of their own.
struct StreamSpec {
    std::vector<Step> steps;
    int width = 0;
    int height = 0;
    bool fields = false;
    int jobs = 0;  // frames in flight, each on an engine of its own; 0: DefaultJobs()
};

// A quarter of the processors, rounded up, from 1 to 4: llvmpipe renders each frame on every
// processor, and beyond that the engines only take each other's time (and fewer rasteriser
// threads per engine make each frame slower than they make the engines faster).
int DefaultJobs();

// Returns the number of frames processed, written in input order and byte for byte the same
// whatever the number of engines; throws Error on a short last frame (BadInput), a read or write
// failure or a failed effect, after writing the results of the frames before it. A progress
// line goes to stderr when it is a terminal.
long long RunStream(const StreamSpec& spec, const std::string& input, const std::string& output);

}  // namespace tessaro::fx
