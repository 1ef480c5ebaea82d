/*
 * Turns effect requests given as text into checked steps, then runs those steps over frames on one
 * engine. MakeStep finds the effect, starts from its neutral record, writes the settings into it,
 * parses the ramps and loads or notes the extra pictures; text that does not fit is refused with
 * BadInput here, before a frame is touched. A Chain copies each step's record and builds the
 * buffers that link the steps, while the Program stays shared and unchanged. Run then refreshes
 * times and ramps for each frame and passes each step's destination on as the next step's input.
 */
#include "tools/fx/Chain.h"

#include "tools/fx/Error.h"
#include "tools/fx/Gpu.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tessaro::fx {
namespace {

std::string FieldNames(const Effect& effect) {
    std::string names;
    for (const Field& f : effect.fields) names += (names.empty() ? "" : ", ") + std::string(f.name);
    return names.empty() ? "none" : names;
}

// Reads an optional sign, then decimal or 0x digits, and leaves `out` untouched on failure. The
// sign is taken off first because the digits are parsed as unsigned, so "-0x10" gives -16.
bool ParseWhole(std::string_view text, double* out) {
    bool negative = false;
    std::string_view digits = text;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    int base = 10;
    // More than two characters are needed, so a bare "0x" stays decimal and fails below, where the
    // x is left unread.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    // Refuses a second sign, as in "--5" or "0x-5". The cast matters because isalnum is undefined
    // for negative char values.
    if (digits.empty() || !std::isalnum(static_cast<unsigned char>(digits[0]))) return false;
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
    // Both tests are needed: ec catches no digits and overflow of 64 bits, the end pointer catches
    // trailing text such as "12px".
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    *out = negative ? -static_cast<double>(v) : static_cast<double>(v);
    return true;
}

}  // namespace

double ParseValue(const Field& field, std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    double value = 0.0;
    if (field.type == FieldType::Int) {
        // Whole numbers only, decimal or 0x hexadecimal (packed colours).
        if (!ParseWhole(text, &value)) throw BadInput(std::string(field.name) + ": " + quoted + " is not a whole number");
        // The accepted span joins signed and unsigned 32-bit numbers, so a colour can be typed as
        // 0xff000000. That is 4278190080, which the subtraction below turns into -16777216, the
        // same bits as an int32. It has to happen before CheckValue, which accepts nothing above
        // the int32 maximum, and the field's own range is compared with the signed value.
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::uint32_t>::max()) {
            throw BadInput(std::string(field.name) + ": " + quoted + " does not fit in 32 bits");
        }
        // 0x80000000 and above are the bit patterns of negative int32 values.
        if (value > std::numeric_limits<std::int32_t>::max()) value -= 4294967296.0;
    } else {
        const char* end = text.data() + text.size();
        const auto [stop, ec] = std::from_chars(text.data(), end, value);
        // from_chars skips no blanks and takes no leading plus, so " 1" and "+1" are refused here
        // though an Int field accepts "+1". It does read "inf" and "nan", which CheckValue turns
        // away.
        if (text.empty() || ec != std::errc() || stop != end) {
            throw BadInput(std::string(field.name) + ": " + quoted + " is not a number");
        }
    }
    return CheckValue(field, value, quoted);
}

double CheckValue(const Field& field, double value, const std::string& shown) {
    // The float limit holds for Double fields too.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        throw BadInput(std::string(field.name) + ": " + shown + " is not a finite number");
    }
    if (field.type == FieldType::Int || field.type == FieldType::Byte) {
        if (value != std::nearbyint(value)) throw BadInput(std::string(field.name) + ": " + shown + " is not a whole number");
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            throw BadInput(std::string(field.name) + ": " + shown + " does not fit in 32 bits");
        }
    }
    // A NaN bound is an open one and is skipped; both bounds are inclusive.
    if ((!std::isnan(field.min) && value < field.min) || (!std::isnan(field.max) && value > field.max)) {
        throw BadInput(std::string(field.name) + ": " + shown + " is outside its range " + Number(field.min) +
                       " to " + Number(field.max));
    }
    return value;
}

void ApplySetting(const Effect& effect, std::string_view assignment, unsigned char* record) {
    // The first '=' splits the text, so a further one ends up in the value and fails to parse as a
    // number. An empty value fails there too.
    const std::size_t eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        throw BadInput("--set " + std::string(assignment) + ": expected FIELD=VALUE");
    }
    const std::string_view name = assignment.substr(0, eq);
    const Field* field = FindField(effect, name);
    if (!field) {
        throw BadInput("effect " + std::string(effect.name) + " has no field " + std::string(name) +
                       " (its fields: " + FieldNames(effect) + ")");
    }
    SetField(*field, ParseValue(*field, assignment.substr(eq + 1)), record);
}

Ramp ParseRamp(const Effect& effect, std::string_view assignment) {
    const std::size_t eq = assignment.find('=');
    // The colon is looked for after the '=' only. For "gain=0:10", eq is 4 and colon is 6, so the
    // ends are "0" and "10".
    const std::size_t colon = assignment.find(':', eq == std::string_view::npos ? 0 : eq);
    if (eq == std::string_view::npos || eq == 0 || colon == std::string_view::npos) {
        throw BadInput("--ramp " + std::string(assignment) + ": expected FIELD=FROM:TO");
    }
    const std::string_view name = assignment.substr(0, eq);
    Ramp ramp;
    ramp.field = FindField(effect, name);
    if (!ramp.field) {
        throw BadInput("effect " + std::string(effect.name) + " has no field " + std::string(name) +
                       " (its fields: " + FieldNames(effect) + ")");
    }
    // Both ends pass the field's range check, and so does every value on the line between them,
    // which is why Run can write ramped values without checking again.
    ramp.from = ParseValue(*ramp.field, assignment.substr(eq + 1, colon - eq - 1));
    ramp.to = ParseValue(*ramp.field, assignment.substr(colon + 1));
    return ramp;
}

const Effect& EffectNamed(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because tolower is undefined for negative char values. The
    // error below still shows the name as it was typed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const Effect* effect = FindEffect(lower);
    if (!effect) throw BadInput("unknown effect " + std::string(name) + " (tessaro-fx list shows them all)");
    return *effect;
}

Step MakeStep(const StepSpec& spec, bool stream) {
    Step step;
    step.effect = &EffectNamed(spec.effect);
    const Effect& e = *step.effect;
    step.record = NeutralRecord(e);
    // Settings apply in order over the neutral values, so the last one for a field wins. A ramp on
    // the same field replaces it in Run.
    for (const std::string& s : spec.settings) ApplySetting(e, s, step.record.data());
    for (const std::string& r : spec.ramps) step.ramps.push_back(ParseRamp(e, r));
    static const char* const kOptions[2] = {"--second", "--third"};
    for (int i = 0; i < 2; ++i) {
        // Source 1 is the main picture, so i = 0 is wanted from two sources up and i = 1 only with
        // three.
        const bool wanted = e.sources > i + 1;
        const std::string& file = spec.extraFiles[static_cast<std::size_t>(i)];
        if (wanted && file.empty()) {
            throw BadInput("effect " + std::string(e.name) + " takes " + std::to_string(e.sources) +
                           " pictures: give " + kOptions[i] + " FILE");
        }
        if (!wanted && !file.empty()) {
            throw BadInput("effect " + std::string(e.name) + " takes " + std::to_string(e.sources) +
                           (e.sources == 1 ? " picture" : " pictures") + "; " + kOptions[i] + " is not used");
        }
        if (wanted && stream && !IsPngFile(file)) {
            step.extraStreams[static_cast<std::size_t>(i)] = file;
        } else if (wanted) {
            Image& image = step.extra[static_cast<std::size_t>(i)];
            image = ReadPng(file);
            // Brings the loaded picture into the BGRA order that frames have; the count is in
            // pixels of four bytes.
            SwapRedBlue(image.pixels.data(), image.pixels.size() / 4);
        }
    }
    return step;
}

GpuCpuBuffer MemoryRecord(int width, int height, std::uint8_t* pixels) {
    GpuCpuBuffer r{};
    r.iMemMode = 10;
    r.iWidth = width;
    r.iHeight = height;
    r.fAspectX = 16.0f;
    r.fAspectY = 9.0f;
    r.iCpuSize = static_cast<std::int32_t>(std::int64_t{width} * height * 4);
    r.isReadBack = 1;
    // Must follow the zeroing above: the versions start at 0 and become 1, 1 and 0 for the upload.
    // `pixels` may be null as a placeholder until Run supplies an address.
    MarkNewContent(&r, pixels);
    return r;
}

void MarkNewContent(GpuCpuBuffer* record, std::uint8_t* pixels) {
    record->pPixels = pixels;
    ++record->iVersion;
    record->iCpuVersion = record->iVersion;
    // Staying one behind marks the upload as stale even when the address is the same as last time,
    // as with a reused frame buffer. From iVersion 4 the three become 5, 5 and 4.
    record->iUploadedVersion = record->iVersion - 1;
}

std::vector<std::string> Program::ExtraStreams() const {
    std::vector<std::string> paths;
    for (const Step& s : steps) {
        // A path given twice is listed twice, because Run moves on by one frame for each entry.
        for (const std::string& p : s.extraStreams) {
            if (!p.empty()) paths.push_back(p);
        }
    }
    return paths;
}

Chain::Chain(CTessaroEngine& engine, const Program& program)
    : engine_(engine),
      program_(program),
      fieldLayout_(program.fields ? 1 : 0),
      source_(MemoryRecord(program.width, program.height, nullptr)),
      result_(MemoryRecord(program.width, program.height, nullptr)) {
    const std::vector<Step>& steps = program_.steps;
    // Three steps need two buffers between them. The test for no steps keeps size() - 1 from
    // wrapping round to a huge count.
    between_.resize(steps.empty() ? 0 : steps.size() - 1, source_);
    for (GpuCpuBuffer& r : between_) {
        r.iCpuSize = 0;
        r.isReadBack = 0;  // published: the next effect samples it where it is
    }
    for (const Step& s : steps) {
        // A copy, since Run rewrites it for each frame while other chains may be reading the same
        // Program.
        records_.push_back(s.record);
        std::array<GpuCpuBuffer, 2> records{};
        for (std::size_t i = 0; i < 2; ++i) {
            const Image& image = s.extra[i];
            // The effects only read their sources.
            if (!image.pixels.empty()) {
                // Points into the Program's own image without copying, so the Program must outlive
                // the chain and keep its pictures in place. The content stays the same, so Run
                // does not mark it as new.
                records[i] = MemoryRecord(image.width, image.height, const_cast<std::uint8_t*>(image.pixels.data()));
            } else if (!s.extraStreams[i].empty()) {
                // Has no pixels yet; Run points it at the current frame of the stream.
                records[i] = MemoryRecord(program.width, program.height, nullptr);
            }
        }
        extra_.push_back(records);
    }
}

void Chain::Run(long long index, std::uint8_t* frame, std::uint8_t* out) {
    const std::size_t frameBytes =
        static_cast<std::size_t>(program_.width) * static_cast<std::size_t>(program_.height) * 4;
    std::uint8_t* streamed = frame;
    MarkNewContent(&source_, frame);
    result_.pPixels = out;
    GpuCpuBuffer* input = &source_;
    const std::vector<Step>& steps = program_.steps;
    // Gives the position on the ramp from 0 to 1. With rampFrames 5, frame 2 gives 2 / 4 = 0.5 and
    // frame 9 is held at 4 / 4 = 1. A single ramp frame gives 0, the `from` value, and avoids
    // dividing by zero.
    const double along = program_.rampFrames > 1
        ? static_cast<double>(std::min(index, program_.rampFrames - 1)) / static_cast<double>(program_.rampFrames - 1)
        : 0.0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        unsigned char* record = records_[i].data();
        // Times are computed from the untouched record in the step, not from the last frame's
        // values, so frames may run in any order. Ramps come after, so a ramp on a time field
        // wins.
        SetFrameTime(*step.effect, step.record.data(), index, program_.frameSeconds, program_.fields, record);
        for (const Ramp& r : step.ramps) SetField(*r.field, r.from + (r.to - r.from) * along, record);
        for (std::size_t k = 0; k < 2; ++k) {
            // Steps forward before use, since the main frame comes first: with 8-byte frames the
            // first stream is at frame + 8 and the second at frame + 16. The loop order must match
            // ExtraStreams.
            if (!step.extraStreams[k].empty()) MarkNewContent(&extra_[i][k], streamed += frameBytes);
        }
        GpuCpuBuffer* destination = i + 1 < steps.size() ? &between_[i] : &result_;
        // Three entries are passed whatever the effect takes; those without a picture point to
        // zeroed records.
        GpuCpuBuffer* const sources[3] = {input, &extra_[i][0], &extra_[i][1]};
        const int status = step.effect->run(engine_, sources, fieldLayout_, destination, record);
        // The first failure ends the frame, and later steps do not run. The library's own message
        // is shown only for status -1.
        if (status != 0) {
            const std::string why = LibraryMessage(engine_);
            throw Error(kExitFailed, "effect " + std::string(step.effect->name) + " failed (status " +
                                         std::to_string(status) + ": " +
                                         (status != -1   ? "GL errors while reading back"
                                          : why.empty() ? "the library does not offer it or refused the pictures"
                                                        : why) +
                                         ")");
        }
        input = destination;
    }
}

}  // namespace tessaro::fx
