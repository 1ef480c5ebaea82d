// A randomised driver: a few thousand calls, from a fixed seed, on every entry point of the
// tools' effect table, with records of random sizes, field layouts, modes and values (NaN,
// infinities, extremes), and all host memory (pixels and parameter records) between guard pages.
// A read or write past what the host gave faults at once; the sanitizer build also catches
// undefined behaviour. Every call must return a status, every -1 must leave a message, and the
// engine must still give a correct picture afterwards.
//
// TESSARO_DRIVER_SEED and TESSARO_DRIVER_CALLS replace the seed and the number of calls, to
// reproduce or widen a run; a failure names the seed and the call. TESSARO_DRIVER_TRACE=1 prints
// every call before it is made, for a call that never returns or takes the process down.
#include "tests/support/EngineFixture.h"
#include "tests/support/GuardedMemory.h"
#include "tools/fx/EffectTable.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tessaro::test {
namespace {

constexpr std::uint32_t kSeed = 20261225;
constexpr int kCalls = 3000;
// A safety net, not a measure: a run stops early rather than outlast the test's time-out.
constexpr auto kWallClockCap = std::chrono::seconds(55);

unsigned long EnvOr(const char* name, unsigned long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

class Dice {
public:
    explicit Dice(std::uint32_t seed) : gen(seed) {}
    // 0 .. n-1; raw generator output, so a seed means the same calls with every standard library.
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(gen() % n); }
    bool Chance(std::uint32_t oneIn) { return Below(oneIn) == 0; }
    template <class T, std::size_t N>
    T Pick(const T (&values)[N]) {
        return values[Below(N)];
    }
    double Unit() { return static_cast<double>(gen()) / 4294967296.0; }

private:
    std::mt19937 gen;
};

// Sizes: mostly small pictures of all shapes, now and then one no GPU can hold or no picture has.
int Side(Dice& d) {
    static const int kOrdinary[] = {1, 2, 3, 4, 7, 8, 16, 17, 33, 64};
    static const int kExtreme[] = {0, -1, -64, 16385, 70000, INT_MAX / 2 + 1, INT_MAX, INT_MIN};
    return d.Chance(12) ? d.Pick(kExtreme) : d.Pick(kOrdinary);
}

// The memory a host gives a w x h picture, or -1 for a size no host has memory for (the library
// must refuse those: they are beyond its texture or byte limits in every layout).
std::int64_t HostBytes(int w, int h) {
    if (w <= 0 || h <= 0) return -1;
    const std::int64_t pixels = std::int64_t{w} * h;  // below 2^62
    return pixels <= (std::int64_t{16} << 20) ? pixels * 4 : -1;
}

int FieldLayout(Dice& d) {
    static const int kLayouts[] = {-1, -1, 0, 0, 0, 1, 1, 2, 3, INT_MIN, INT_MAX, -1000};
    return d.Pick(kLayouts);
}

std::int32_t Version(Dice& d) {
    static const std::int32_t kEdges[] = {0, 1, -1, INT_MAX, INT_MIN, INT_MAX - 1};
    return d.Chance(4) ? d.Pick(kEdges) : static_cast<std::int32_t>(d.Below(100));
}

double FieldValue(Dice& d, const fx::Field& f) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    if (f.type == fx::FieldType::Int || f.type == fx::FieldType::Byte) {
        static const double kInts[] = {0, 1, -1, 2, 100, 255, 1e6, -1e6, INT_MAX, INT_MIN};
        if (d.Chance(2) && std::isfinite(f.min) && std::isfinite(f.max)) {
            return std::round(f.min + (f.max - f.min) * d.Unit());
        }
        return d.Pick(kInts);
    }
    static const double kFloats[] = {0.0, 1.0, -1.0, 0.5, 1e-7, -1e-7, 1e6, -1e6, 1e30, -1e30, 3.4e38, -3.4e38};
    switch (d.Below(8)) {
    case 0: return nan;
    case 1: return d.Chance(2) ? inf : -inf;
    case 2: return d.Pick(kFloats);
    case 3: return f.type == fx::FieldType::Double ? (d.Chance(2) ? 1e300 : -1e300) : d.Pick(kFloats);
    default: {
        const double lo = std::isfinite(f.min) ? f.min : -100.0;
        const double hi = std::isfinite(f.max) ? f.max : 100.0;
        return lo + (hi - lo) * d.Unit();
    }
    }
}

// Host memory for one picture record: exactly what the record states, between guard pages. A
// record that states no size (0) has the whole picture when it is one the host could have.
struct HostRecord {
    GpuCpuBuffer rec{};
    std::unique_ptr<GuardedMemory> memory;
};

std::unique_ptr<HostRecord> MakeRecord(Dice& d, bool destination, std::ostringstream& log) {
    auto r = std::make_unique<HostRecord>();
    GpuCpuBuffer& rec = r->rec;
    rec.fAspectX = 16.0f;
    rec.fAspectY = 9.0f;
    rec.iWidth = Side(d);
    rec.iHeight = Side(d);
    static const int kInterlace[] = {0, 0, 1, 3, -1};
    rec.isInterlaced = d.Pick(kInterlace);
    static const int kModes[] = {10, 11, 12, 13, 0, -5};
    rec.iMemMode = d.Pick(kModes);
    rec.iVersion = Version(d);
    rec.iCpuVersion = d.Chance(4) ? Version(d) : rec.iVersion;
    rec.iUploadedVersion = d.Chance(6) ? rec.iVersion : static_cast<std::int32_t>(static_cast<std::uint32_t>(rec.iVersion) - 1u);
    rec.iTag = static_cast<std::int32_t>(d.Below(1000));
    rec.isReadBack = destination ? (d.Chance(3) ? 0 : 1) : 1;
    const std::int64_t whole = HostBytes(rec.iWidth, rec.iHeight);
    std::int64_t stated = whole;
    switch (d.Below(6)) {
    case 0: stated = 0; break;                                   // not stated
    case 1: stated = whole > 0 ? d.Below(static_cast<std::uint32_t>(whole)) : 7; break;  // too little
    case 2: stated = -1 - static_cast<std::int64_t>(d.Below(100)); break;              // nonsense
    default: break;
    }
    if (whole < 0 && stated <= 0) stated = 16;  // no host has a picture this size: a little memory, stated
    std::size_t bytes = stated > 0 ? static_cast<std::size_t>(stated) : static_cast<std::size_t>(std::max<std::int64_t>(whole, 0));
    if (stated < 0) bytes = whole > 0 ? static_cast<std::size_t>(whole) : 16;
    rec.iCpuSize = static_cast<std::int32_t>(stated);
    if (!d.Chance(10)) {
        r->memory = std::make_unique<GuardedMemory>(bytes);
        // Pixels from a cheap generator of their own, seeded by the dice.
        std::uint32_t x = d.Below(0xFFFFFFFFu) | 1u;
        for (std::size_t i = 0; i < bytes; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            r->memory->data()[i] = static_cast<std::uint8_t>(x >> 24);
        }
        rec.pPixels = r->memory->data();
    }
    log << rec.iWidth << "x" << rec.iHeight << " i" << rec.isInterlaced << " m" << rec.iMemMode << " v" << rec.iVersion
        << "/" << rec.iCpuVersion << "/" << rec.iUploadedVersion << " size " << rec.iCpuSize << (rec.pPixels ? "" : " no pixels")
        << (destination ? (rec.isReadBack ? " read back" : " published") : "");
    return r;
}

std::string ErrorText(CTessaroEngine& engine) {
    char buf[300] = {};
    engine.GetErrMsg(buf, sizeof buf - 1);
    return buf;
}

using RandomDriver = EngineTest;

TEST_F(RandomDriver, EveryEntryPointOfTheTableUnderRandomRecords) {
    const auto seed = static_cast<std::uint32_t>(EnvOr("TESSARO_DRIVER_SEED", kSeed));
    const auto calls = static_cast<int>(EnvOr("TESSARO_DRIVER_CALLS", kCalls));
    const bool trace = EnvOr("TESSARO_DRIVER_TRACE", 0) != 0;
    Dice d(seed);
    const auto effects = fx::Effects();
    ASSERT_FALSE(effects.empty());
    const auto start = std::chrono::steady_clock::now();
    // The last destination stays alive so that the next call can take it as a source: results
    // published on the GPU travel on, as in a host's chain.
    std::unique_ptr<HostRecord> previous;
    int made = 0, refused = 0;
    for (int call = 0; call < calls; ++call) {
        if (std::chrono::steady_clock::now() - start > kWallClockCap) break;
        const fx::Effect& effect = *effects[d.Below(static_cast<std::uint32_t>(effects.size()))];
        std::ostringstream log;
        log << "seed " << seed << " call " << call << ": " << effect.name;

        // The parameter record, filled at random and followed by a guard page, or now and then
        // none: the runners pass a null record on to the library.
        std::vector<unsigned char> values = fx::NeutralRecord(effect);
        for (const fx::Field& f : effect.fields) {
            if (!d.Chance(3)) continue;
            const double v = FieldValue(d, f);
            fx::SetField(f, v, values.data());
            log << " " << f.name << "=" << v;
        }
        GuardedMemory params(values.size());
        std::memcpy(params.data(), values.data(), values.size());
        void* record = d.Chance(20) ? nullptr : params.data();
        if (!record) log << " no record";
        const int field = FieldLayout(d);
        log << " field " << field;

        int status = 0;
        std::unique_ptr<HostRecord> destination;
        if (effect.img && d.Chance(4)) {
            // The raw-memory twin: the memory holds what the descriptions say, where a host could.
            tagPicProps sp{0, Side(d), Side(d), {}}, dp{0, Side(d), Side(d), {}};
            const auto bytes = [](const tagPicProps& p) {
                const std::int64_t n = HostBytes(p.iWidth, p.iHeight);
                return n > 0 ? static_cast<std::size_t>(n) : std::size_t{16};
            };
            GuardedMemory src(bytes(sp)), dst(bytes(dp));
            std::memset(src.data(), 0x33, src.size());
            log << " img " << sp.iWidth << "x" << sp.iHeight << " -> " << dp.iWidth << "x" << dp.iHeight;
            SCOPED_TRACE(log.str());
            if (trace) std::fprintf(stderr, "%s\n", log.str().c_str());
            status = effect.img(engine, src.data(), d.Chance(30) ? nullptr : &sp, field, dst.data(), &dp, record);
        } else {
            std::unique_ptr<HostRecord> sources[3];
            GpuCpuBuffer* pointers[3] = {};
            for (int i = 0; i < 3; ++i) {
                log << " | s" << i + 1 << " ";
                if (i == 0 && previous && d.Chance(3)) {
                    sources[i] = std::move(previous);
                    log << "the previous destination";
                } else if (d.Chance(40)) {
                    log << "null";
                    continue;
                } else {
                    sources[i] = MakeRecord(d, false, log);
                }
                pointers[i] = &sources[i]->rec;
            }
            log << " | d ";
            destination = d.Chance(40) ? nullptr : MakeRecord(d, true, log);
            if (!destination) log << "null";
            SCOPED_TRACE(log.str());
            if (trace) std::fprintf(stderr, "%s\n", log.str().c_str());
            status = effect.run(engine, pointers, field, destination ? &destination->rec : nullptr, record);
        }
        SCOPED_TRACE(log.str());
        ASSERT_GE(status, -1) << "a status an entry point never gives";
        EXPECT_EQ(0u, PendingGlError()) << "a GL error left pending";
        // The mixer's runner gives -1 of its own for requests the table cannot express (a
        // multi-view left on the GPU), without calling the library; so do the runners of entry
        // points that take plain values, for no record.
        const bool plainValues = std::strcmp(effect.name, "invert") == 0 || std::strcmp(effect.name, "constmix") == 0;
        const bool ownMinusOne = std::strcmp(effect.name, "mixer") == 0 || (!record && plainValues);
        if (status == -1 && !ownMinusOne) {
            ++refused;
            const std::string why = ErrorText(engine);
            EXPECT_FALSE(why.empty()) << "a -1 without a message";
            EXPECT_EQ(std::string::npos, why.find('\n')) << why;
        }
        if (destination) previous = std::move(destination);
        ++made;
        ASSERT_FALSE(HasFatalFailure());
    }
    previous.reset();
    RecordProperty("calls", made);
    RecordProperty("refused", refused);
    std::printf("random driver: seed %u, %d calls, %d refused\n", seed, made, refused);

    // Whatever came before, a plain call still gives the right picture.
    Picture src(16, 8), dst(16, 8);
    src.Fill(Random(16, 8, 77));
    ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
    const Pixels want = Expected(16, 8, [&](int x, int y, std::uint8_t* o) {
        const std::uint8_t* in = src.At(x, y);
        o[0] = static_cast<std::uint8_t>(255 - in[2]);
        o[1] = static_cast<std::uint8_t>(255 - in[1]);
        o[2] = static_cast<std::uint8_t>(255 - in[0]);
        o[3] = in[3];
    });
    EXPECT_TRUE(PixelsNear(dst.pixels, want, 16, 0));
}

}  // namespace
}  // namespace tessaro::test
