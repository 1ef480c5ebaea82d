/*
 * Keeps the sorted table of effects and moves values between doubles and the raw bytes of a
 * parameter record. Registration objects fill the table, and the lookups hand out pointers to the
 * registered effects and their fields. A Field's type and offset decide how SetField and GetField
 * treat the bytes, and the time functions and NeutralRecord are built on these two. The text
 * helpers write values for display.
 */
#include "tools/fx/EffectTable.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdint>
#include <cstring>

namespace tessaro::fx {
namespace {

std::vector<const Effect*>& Table() {
    // Built on first use, so registrations made during static initialisation in other source files
    // find it ready in whatever order they run.
    static std::vector<const Effect*> table;
    return table;
}

}  // namespace

Registration::Registration(const Effect& effect) {
    auto& table = Table();
    // Compares the text of the names, as comparing the char pointers would order by address. Only
    // the effect's address is stored, so the effect must outlive the table's use.
    const auto at = std::lower_bound(table.begin(), table.end(), &effect, [](const Effect* a, const Effect* b) {
        return std::string_view(a->name) < std::string_view(b->name);
    });
    table.insert(at, &effect);
}

// The span looks straight into the vector, so a later registration can invalidate it.
std::span<const Effect* const> Effects() { return Table(); }

const Effect* FindEffect(std::string_view name) {
    for (const Effect* e : Table()) {
        if (name == e->name) return e;
    }
    return nullptr;
}

const Field* FindField(const Effect& effect, std::string_view name) {
    for (const Field& f : effect.fields) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

const char* TypeName(FieldType type) {
    switch (type) {
    case FieldType::Float: return "float";
    case FieldType::Int: return "int";
    case FieldType::Byte: return "byte";
    case FieldType::Double: return "double";
    }
    return "?";
}

void SetField(const Field& field, double value, unsigned char* record) {
    if (field.type == FieldType::Double) {
        // memcpy lets a value sit at any offset of a byte buffer without alignment or aliasing
        // trouble.
        std::memcpy(record + field.offset, &value, sizeof value);
    } else if (field.type == FieldType::Float) {
        const float v = static_cast<float>(value);
        std::memcpy(record + field.offset, &v, sizeof v);
    } else if (field.type == FieldType::Byte) {
        // Rounds, then clamps, so 300 becomes 255 and -3 becomes 0 instead of wrapping round.
        record[field.offset] = static_cast<unsigned char>(std::clamp<long>(std::lround(value), 0, 255));
    } else {
        const auto v = static_cast<std::int32_t>(std::lround(value));
        std::memcpy(record + field.offset, &v, sizeof v);
    }
}

double GetField(const Field& field, const unsigned char* record) {
    if (field.type == FieldType::Double) {
        double v;
        std::memcpy(&v, record + field.offset, sizeof v);
        return v;
    }
    if (field.type == FieldType::Float) {
        float v;
        std::memcpy(&v, record + field.offset, sizeof v);
        return v;
    }
    if (field.type == FieldType::Byte) return record[field.offset];
    std::int32_t v;
    std::memcpy(&v, record + field.offset, sizeof v);
    return v;
}

void SetTime(const Effect& effect, const unsigned char* start, double seconds, double secondFieldDelay,
             unsigned char* record) {
    for (const Field& f : effect.fields) {
        if (f.time == TimeUnit::None) continue;
        const double t = f.secondField ? seconds + secondFieldDelay : seconds;
        const double perSecond = f.time == TimeUnit::Milliseconds ? 1000.0 : 1.0;
        // Adds to the value in `start`, so a time set by the user acts as an offset. A start of
        // 500 ms at 2 seconds gives 2500, or 2520 for a second field delayed by 0.02 seconds.
        SetField(f, GetField(f, start) + t * perSecond, record);
    }
}

void SetFrameTime(const Effect& effect, const unsigned char* start, long long frame, double frameSeconds, bool fields,
                  unsigned char* record) {
    // Multiplying by the frame number avoids the rounding error a running sum would gather. At
    // 0.04 seconds a frame, frame 10 is at 0.4 and its second field at 0.42.
    SetTime(effect, start, static_cast<double>(frame) * frameSeconds, fields ? 0.5 * frameSeconds : 0.0, record);
}

std::string Number(double value) {
    char text[32];
    // Below 1e15 a double holds whole numbers exactly, and the digits fit the buffer.
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

std::string Hex(const Field& field, double value) {
    char text[16];
    // An upper limit above 0xffffff means four bytes are in use. A NaN limit compares false and
    // gives six digits, which is a minimum width, so larger values still print in full.
    const int digits = field.High() > 16777215.0 ? 8 : 6;
    std::snprintf(text, sizeof text, "0x%0*llx", digits, static_cast<unsigned long long>(Unsigned(field, value)));
    return text;
}

// Undoes the folding in ParseValue: -16777216 becomes 4278190080, which is 0xff000000.
double Unsigned(const Field& field, double value) { return field.packed && value < 0 ? value + 4294967296.0 : value; }

bool HasTime(const Effect& effect) {
    return std::any_of(effect.fields.begin(), effect.fields.end(),
                       [](const Field& f) { return f.time != TimeUnit::None; });
}

std::vector<unsigned char> NeutralRecord(const Effect& effect) {
    // Zero filling gives bytes that no field describes, such as padding, a defined value.
    std::vector<unsigned char> record(effect.recordSize, 0);
    for (const Field& f : effect.fields) SetField(f, f.neutral, record.data());
    return record;
}

}  // namespace tessaro::fx
