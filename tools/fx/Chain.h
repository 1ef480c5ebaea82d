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
    std::array<std::string, 2> extraFiles;  // --second, --third
};

// One effect ready to run: its record and the pictures it takes beside the main one (BGRA).
struct Step {
    const Effect* effect = nullptr;
    std::vector<unsigned char> record;
    std::array<Image, 2> extra;
};

// The value of `text` for `field`; throws BadInput when it does not parse or lies outside the
// field's range.
double ParseValue(const Field& field, std::string_view text);
// `value` when it suits `field` (finite, whole for integer fields, inside the range); throws
// BadInput naming the field and the value as `shown` otherwise.
double CheckValue(const Field& field, double value, const std::string& shown);
// Applies one FIELD=VALUE to `record`.
void ApplySetting(const Effect& effect, std::string_view assignment, unsigned char* record);
// Checks the effect, its settings and its sources, and loads the extra pictures.
Step MakeStep(const StepSpec& spec);
const Effect& EffectNamed(std::string_view name);

// A record for a picture in host memory, as a host fills one in.
GpuCpuBuffer MemoryRecord(int width, int height, std::uint8_t* pixels);
// Marks new content at `pixels`: a version the memory copy carries and the upload has not seen.
void MarkNewContent(GpuCpuBuffer* record, std::uint8_t* pixels);

class Chain {
public:
    Chain(CTessaroEngine& engine, std::vector<Step> steps, int width, int height, bool fields);
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    // Runs every step on one BGRA frame and reads the last result into `out` (width x height x 4
    // bytes), where bytes 0 and 2 come back traded: RGBA for a BGRA frame. Throws Error when an
    // effect reports a failure.
    void Run(std::uint8_t* frame, std::uint8_t* out);

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    CTessaroEngine& engine_;
    std::vector<Step> steps_;
    int width_;
    int height_;
    int fieldLayout_;
    GpuCpuBuffer source_;
    std::vector<GpuCpuBuffer> between_;  // results left on the GPU, one per step but the last
    GpuCpuBuffer result_;
    std::vector<std::array<GpuCpuBuffer, 2>> extra_;
};

}  // namespace tessaro::fx
