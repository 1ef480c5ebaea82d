// Effects applied one after the other: every result but the last stays on the GPU as the next
// effect's source, and only the last is read back.
#pragma once

#include "engine/TessaroEngine.h"
#include "tools/fx/EffectTable.h"
#include "tools/fx/Png.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::fx {

// One effect as the command line gives it.
struct StepSpec {
    std::string effect;
    std::vector<std::string> settings;  // FIELD=VALUE
    std::vector<std::string> ramps;     // FIELD=FROM:TO
    std::array<std::string, 2> extraFiles;  // --second, --third
};

// A field that moves in a straight line from `from` on the first frame to `to` on the last.
struct Ramp {
    const Field* field = nullptr;
    double from = 0.0;
    double to = 0.0;
};

// One effect ready to run: its record at the start of a stream and the pictures it takes beside
// the main one (BGRA), each a still picture or, in a stream, a raw stream of the frame's size.
struct Step {
    const Effect* effect = nullptr;
    std::vector<unsigned char> record;
    std::vector<Ramp> ramps;
    std::array<Image, 2> extra;
    std::array<std::string, 2> extraStreams;  // paths of raw streams, where one is given instead
};

// Everything a chain needs beside its engine; several chains on several engines may share one.
struct Program {
    std::vector<Step> steps;
    int width = 0;
    int height = 0;
    bool fields = false;
    double frameSeconds = 0.0;  // time from one frame to the next; 0 for a still picture, whose
                                // time fields stay as set
    long long rampFrames = 1;          // frames the ramps run over; later frames keep the end value

    // The extra streams in the order Chain::Run takes their frames: by step, then --second
    // before --third.
    std::vector<std::string> ExtraStreams() const;
};

// The value of `text` for `field`; throws BadInput when it does not parse or lies outside the
// field's range.
double ParseValue(const Field& field, std::string_view text);
// `value` when it suits `field` (finite, whole for integer fields, inside the range); throws
// BadInput naming the field and the value as `shown` otherwise.
double CheckValue(const Field& field, double value, const std::string& shown);
// Applies one FIELD=VALUE to `record`.
void ApplySetting(const Effect& effect, std::string_view assignment, unsigned char* record);
Ramp ParseRamp(const Effect& effect, std::string_view assignment);
// Checks the effect, its settings and its sources, and loads the extra pictures. In a stream an
// extra file that is not a PNG (or not a regular file: a FIFO, a pipe) is a raw stream.
Step MakeStep(const StepSpec& spec, bool stream = false);
const Effect& EffectNamed(std::string_view name);

// A record for a picture in host memory, as a host fills one in.
GpuCpuBuffer MemoryRecord(int width, int height, std::uint8_t* pixels);
// Marks new content at `pixels`: a version the memory copy carries and the upload has not seen.
void MarkNewContent(GpuCpuBuffer* record, std::uint8_t* pixels);

// A program bound to one engine: the records and GPU results of that engine.
class Chain {
public:
    Chain(CTessaroEngine& engine, const Program& program);
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    // Runs every step on frame `index` of a stream (a still picture is frame 0), the records
    // getting their time and ramped values for that frame. `frame` holds the BGRA frame and,
    // right after it, one frame of each extra stream (Program::ExtraStreams). The last result is
    // read into `out` (width x height x 4 bytes; it may be `frame`), where bytes 0 and 2 come
    // back traded: RGBA for a BGRA frame. Throws Error when an effect reports a failure.
    void Run(long long index, std::uint8_t* frame, std::uint8_t* out);
    void Run(std::uint8_t* frame, std::uint8_t* out) { Run(0, frame, out); }

    int Width() const { return program_.width; }
    int Height() const { return program_.height; }
    const Program& Plan() const { return program_; }

private:
    CTessaroEngine& engine_;
    const Program& program_;
    int fieldLayout_;
    std::vector<std::vector<unsigned char>> records_;  // each step's record at the current frame
    GpuCpuBuffer source_;
    std::vector<GpuCpuBuffer> between_;  // results left on the GPU, one per step but the last
    GpuCpuBuffer result_;
    std::vector<std::array<GpuCpuBuffer, 2>> extra_;
};

}  // namespace tessaro::fx
