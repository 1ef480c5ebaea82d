// Every effect the library offers, as data: its name, its sources, its parameter record field by
// field (name, type, offset, neutral value, range) and how to call its entry point. Listing,
// `--set` parsing, the gallery and integrations all read this one table.
#pragma once

#include "engine/TessaroEngine.h"

#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::fx {

enum class FieldType { Float, Int, Byte, Double };  // Byte: an unsigned 8-bit field

// The unit of a time field: over a stream such a field moves on by the frame time.
enum class TimeUnit { None, Seconds, Milliseconds };

struct Field {
    const char* name;
    FieldType type;
    std::size_t offset;  // in the record
    double neutral;      // the value that leaves the picture unchanged, or the default
    double min = NAN;    // range, where the record defines one
    double max = NAN;
    const char* help = "";
    // Where min or max is open: the practical range a host with a fixed scale (frei0r's 0..1)
    // spans instead.
    double spanMin = NAN;
    double spanMax = NAN;
    TimeUnit time = TimeUnit::None;
    bool secondField = false;  // the time of the second field of an interlaced frame
    bool packed = false;       // bytes packed into an int (a colour): shown in hexadecimal too

    constexpr Field Span(double lo, double hi) const {
        Field f = *this;
        f.spanMin = lo;
        f.spanMax = hi;
        return f;
    }
    constexpr Field Time(TimeUnit unit, bool ofSecondField = false) const {
        Field f = *this;
        f.time = unit;
        f.secondField = ofSecondField;
        return f;
    }
    constexpr Field Packed() const {
        Field f = *this;
        f.packed = true;
        return f;
    }
    // The range a host's scale maps onto: the declared bounds, the span where they are open.
    double Low() const { return std::isnan(min) ? spanMin : min; }
    double High() const { return std::isnan(max) ? spanMax : max; }
};

// A representative setting for the gallery sheet.
struct Setting {
    const char* field;
    double value;
};

using Runner = int (*)(CTessaroEngine& engine, GpuCpuBuffer* const* sources, int fieldLayout,
                       GpuCpuBuffer* destination, void* record);

// The raw-memory twin (an `Img_*` entry point), where the library has one.
using ImgRunner = int (*)(CTessaroEngine& engine, unsigned char* srcPixels, tagPicProps* srcProps,
                          int fieldLayout, unsigned char* dstPixels, tagPicProps* dstProps, void* record);

struct Effect {
    const char* name;     // command-line name, lower case
    const char* summary;  // one line
    int sources;          // 1, 2 or 3
    std::size_t recordSize;
    std::span<const Field> fields;
    Runner run;
    std::span<const Setting> gallery;
    ImgRunner img = nullptr;
};

// Every registered effect, sorted by name.
std::span<const Effect* const> Effects();
const Effect* FindEffect(std::string_view name);
const Field* FindField(const Effect& effect, std::string_view name);

const char* TypeName(FieldType type);  // "float", "int", "byte", "double"

// A record buffer filled with the neutral values of its fields.
std::vector<unsigned char> NeutralRecord(const Effect& effect);
void SetField(const Field& field, double value, unsigned char* record);
double GetField(const Field& field, const unsigned char* record);
// A value as the command line takes it back: whole numbers with every digit, others in the
// shortest form that reads back the same.
std::string Number(double value);
// A packed field's value in hexadecimal, two digits a byte: 0x00ff00, 0xff000000.
std::string Hex(const Field& field, double value);
// A packed field's bits as the unsigned number they spell; any other value unchanged.
double Unsigned(const Field& field, double value);

// Every time field of `record` becomes its value in `start` plus `seconds` in the field's unit; a
// second field's time gets `secondFieldDelay` seconds more.
void SetTime(const Effect& effect, const unsigned char* start, double seconds, double secondFieldDelay,
             unsigned char* record);
// The time rule of a stream: frame `frame` of a stream whose frames are `frameSeconds` apart
// gives every time field its value in `start` plus frame x frameSeconds, in the field's unit.
// With `fields` the second field of each frame comes half a frame later.
void SetFrameTime(const Effect& effect, const unsigned char* start, long long frame, double frameSeconds, bool fields,
                  unsigned char* record);
bool HasTime(const Effect& effect);

// Adds an effect to the table; one static instance per effect, in the effect's own file.
struct Registration {
    explicit Registration(const Effect& effect);
};

}  // namespace tessaro::fx

#define TESSARO_FX_FLOAT(Record, name, neutral, ...) \
    ::tessaro::fx::Field { #name, ::tessaro::fx::FieldType::Float, offsetof(Record, name), neutral, __VA_ARGS__ }
#define TESSARO_FX_INT(Record, name, neutral, ...) \
    ::tessaro::fx::Field { #name, ::tessaro::fx::FieldType::Int, offsetof(Record, name), neutral, __VA_ARGS__ }
#define TESSARO_FX_BYTE(Record, name, neutral, ...) \
    ::tessaro::fx::Field { #name, ::tessaro::fx::FieldType::Byte, offsetof(Record, name), neutral, __VA_ARGS__ }
#define TESSARO_FX_DOUBLE(Record, name, neutral, ...) \
    ::tessaro::fx::Field { #name, ::tessaro::fx::FieldType::Double, offsetof(Record, name), neutral, __VA_ARGS__ }
