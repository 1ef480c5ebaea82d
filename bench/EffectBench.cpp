// Frames through effects. For every effect of the tool's table at 1920 x 1080: the record round
// trip (upload, render, read-back), the GPU-resident form (sources published by other effects,
// result published), the raw-memory twin where there is one, and the tool's raw stream; for a
// few representative effects the same at four sizes. A bare-GL floor runs at the same sizes in
// the same process, and a table at the end gives every time as a ratio to it. Whole clips through
// the tool (frames in flight on several engines, and on one) for the effects measured at every size.
#include "bench/Floor.h"
#include "tools/fx/Chain.h"
#include "tools/fx/EffectTable.h"
#include "tools/fx/OutputFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tessaro::bench {
namespace {

using fx::Effect;

struct Size {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr Size kSizes[] = {{640, 360}, {1280, 720}, {1920, 1080}, {3840, 2160}};
constexpr Size kFullHd{1920, 1080};
// Measured at every size: a single pass, a multi-pass blur, two sources.
const char* const kScaled[] = {"invert", "glow", "constmix"};
// Publishers of the GPU-resident sources, in order of preference; never the effect measured.
const char* const kProducers[] = {"invert", "brightcontr", "geom", "procamp", "colorcorr"};

CTessaroEngine* gEngine = nullptr;
std::vector<std::string> gRows;  // in the order of registration, for the closing table

struct Picture {
    Picture(Size s, unsigned seed) : pixels(static_cast<std::size_t>(s.width) * s.height * 4) {
        std::uint32_t x = seed * 2654435761u + 1;
        for (auto& b : pixels) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = static_cast<std::uint8_t>(x);
        }
        rec = fx::MemoryRecord(s.width, s.height, pixels.data());
    }
    void Touch() { fx::MarkNewContent(&rec, pixels.data()); }
    std::vector<std::uint8_t> pixels;
    GpuCpuBuffer rec;
};

std::vector<unsigned char> Representative(const Effect& e) {
    std::vector<unsigned char> record = fx::NeutralRecord(e);
    for (const fx::Setting& s : e.gallery) {
        if (const fx::Field* f = fx::FindField(e, s.field)) fx::SetField(*f, s.value, record.data());
    }
    return record;
}

bool Check(benchmark::State& state, const Effect& e, int status) {
    if (status == 0) return true;
    state.SkipWithError(("effect " + std::string(e.name) + " returned " + std::to_string(status)).c_str());
    return false;
}

void Rate(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A new memory picture every frame, read back every frame.
void RoundTrip(benchmark::State& state, const Effect* e, Size s) {
    Picture source(s, 1), second(s, 2), third(s, 3), result(s, 4);
    GpuCpuBuffer* const sources[3] = {&source.rec, &second.rec, &third.rec};
    std::vector<unsigned char> record = Representative(*e);
    if (!Check(state, *e, e->run(*gEngine, sources, 0, &result.rec, record.data()))) return;
    for (auto _ : state) {
        source.Touch();
        if (!Check(state, *e, e->run(*gEngine, sources, 0, &result.rec, record.data()))) break;
    }
    Rate(state);
}

// Sources published by other effects, result published: no transfer at all.
void Resident(benchmark::State& state, const Effect* e, Size s) {
    std::vector<Picture> memory;
    for (unsigned i = 0; i < 3; ++i) memory.emplace_back(s, 1 + i);
    GpuCpuBuffer published[3];
    GpuCpuBuffer* sources[3] = {&memory[0].rec, &memory[1].rec, &memory[2].rec};
    int next = 0;
    for (const char* name : kProducers) {
        const Effect* producer = fx::FindEffect(name);
        if (next >= e->sources || !producer || producer == e || producer->sources != 1) continue;
        published[next] = fx::MemoryRecord(s.width, s.height, nullptr);
        published[next].isReadBack = 0;
        std::vector<unsigned char> record = Representative(*producer);
        GpuCpuBuffer* const from[1] = {&memory[static_cast<std::size_t>(next)].rec};
        if (!Check(state, *producer, producer->run(*gEngine, from, 0, &published[next], record.data()))) return;
        sources[next] = &published[next];
        ++next;
    }
    GpuCpuBuffer result = fx::MemoryRecord(s.width, s.height, nullptr);
    result.isReadBack = 0;
    // The gallery settings, or the neutral ones where the gallery's form exists only as a
    // read-back (the mixer's multi-view).
    std::vector<unsigned char> record = Representative(*e);
    if (e->run(*gEngine, sources, 0, &result, record.data()) != 0) record = fx::NeutralRecord(*e);
    if (!Check(state, *e, e->run(*gEngine, sources, 0, &result, record.data()))) return;
    for (auto _ : state) {
        if (!Check(state, *e, e->run(*gEngine, sources, 0, &result, record.data()))) break;
    }
    Rate(state);
}

void RawMemory(benchmark::State& state, const Effect* e, Size s) {
    Picture source(s, 1), result(s, 2);
    tagPicProps props{0, s.width, s.height, {}};
    std::vector<unsigned char> record = Representative(*e);
    auto run = [&] { return e->img(*gEngine, source.pixels.data(), &props, 0, result.pixels.data(), &props, record.data()); };
    if (!Check(state, *e, run())) return;
    for (auto _ : state) {
        if (!Check(state, *e, run())) break;
    }
    Rate(state);
}

// Each floor runs once before it is timed, as the effects do: the driver compiles its pass then.
void FloorRoundTrip(benchmark::State& state, Size s) {
    Floor floor(s.width, s.height);
    floor.Upload();
    floor.Render(false);
    floor.ReadBack();
    for (auto _ : state) {
        floor.Upload();
        floor.Render(false);
        floor.ReadBack();
    }
    Rate(state);
}

void FloorRender(benchmark::State& state, Size s) {
    Floor floor(s.width, s.height);
    floor.Upload();
    floor.Render(true);
    for (auto _ : state) floor.Render(true);
    Rate(state);
}

// One transfer alone at 1920 x 1080, in each way it can be done: what the library's choices rest on.
void TransferRead(benchmark::State& state, Transfer t) {
    Floor floor(kFullHd.width, kFullHd.height, t);
    floor.Upload();
    floor.Render(true);
    floor.ReadBack();
    for (auto _ : state) floor.ReadBack();
    Rate(state);
}

void TransferUpload(benchmark::State& state, Transfer t) {
    Floor floor(kFullHd.width, kFullHd.height, t);
    floor.Upload();
    glFinish();
    for (auto _ : state) {
        floor.Upload();
        glFinish();
    }
    Rate(state);
}

std::string OrderName(GLenum order) { return order == GL_BGRA ? "bgra" : "rgba"; }

// The tool in stream mode as a child process: frames written to its standard input by one
// thread, its results read from its standard output here, one frame per iteration.
void Stream(benchmark::State& state, const Effect* e, Size s) {
    const std::size_t bytes = static_cast<std::size_t>(s.width) * s.height * 4;
    std::vector<std::uint8_t> frame(Picture(s, 1).pixels), result(bytes);
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        state.SkipWithError("pipe failed");
        return;
    }
    // The gallery settings, as the other rows use them.
    std::vector<std::string> args{TESSARO_FX_PATH, "apply", e->name, "--quiet", "--size", s.Name()};
    for (const fx::Setting& g : e->gallery) {
        std::ostringstream value;
        // Every digit: a packed colour such as 4210752 must reach the tool as a whole number.
        value << g.field << '=' << std::setprecision(17) << g.value;
        args.insert(args.end(), {"--set", value.str()});
    }
    args.insert(args.end(), {"-", "-"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        while (!stop.load()) {
            if (!fx::WriteAll(toChild[1], frame.data(), bytes)) break;
        }
        close(toChild[1]);
    });
    auto readFrame = [&] {
        std::size_t got = 0;
        while (got < bytes) {
            const ssize_t n = read(fromChild[0], result.data() + got, bytes - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    };
    // The tool has started and every engine has drawn a frame (each compiles its shaders on its
    // first): at most 4 by default, so a few frames more than that.
    bool ok = true;
    for (int i = 0; i < 12 && ok; ++i) ok = readFrame();
    for (auto _ : state) {
        if (!ok || !(ok = readFrame())) break;
    }
    stop = true;
    while (read(fromChild[0], result.data(), bytes) > 0) {
    }
    feeder.join();
    close(fromChild[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!ok) {
        state.SkipWithError("the tool's stream stopped");
        return;
    }
    Rate(state);
}

// The frames of a batch row: as many as 200 frames of 1920 x 1080 hold, the same random frame
// repeated, in a file made once per size and removed at exit.
struct BatchInput {
    std::string path;
    int frames = 0;
};

const BatchInput& BatchFile(Size s) {
    static std::map<std::string, BatchInput> files;
    BatchInput& b = files[s.Name()];
    if (!b.path.empty()) return b;
    const std::size_t bytes = static_cast<std::size_t>(s.width) * s.height * 4;
    b.frames = static_cast<int>(std::max<std::size_t>(20, std::size_t{200} * kFullHd.width * kFullHd.height * 4 / bytes));
    b.frames = std::min(b.frames, 200);
    char pattern[] = "/tmp/tessaro-bench-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return b;
    const Picture frame(s, 7);
    for (int i = 0; i < b.frames; ++i) {
        if (!fx::WriteAll(fd, frame.pixels.data(), bytes)) break;
    }
    close(fd);
    b.path = pattern;
    static const struct Cleanup {
        ~Cleanup() {
            for (const auto& [size, input] : files) unlink(input.path.c_str());
        }
    } cleanup;
    return b;
}

// The tool on a whole file of frames to /dev/null, as a host that pipes a clip through it sees it
// (start-up included); each iteration is one run, its time given per frame. `jobs` 0 leaves the
// tool its default.
void Batch(benchmark::State& state, const Effect* e, Size s, int jobs) {
    const BatchInput& input = BatchFile(s);
    if (input.path.empty()) {
        state.SkipWithError("no room for the frames");
        return;
    }
    std::vector<std::string> args{TESSARO_FX_PATH, "apply", e->name, "--quiet", "--size", s.Name()};
    if (jobs > 0) args.insert(args.end(), {"--jobs", std::to_string(jobs)});
    args.insert(args.end(), {input.path, "-"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto run = [&] {
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    if (!run()) {
        state.SkipWithError("the tool failed");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!run()) {
            state.SkipWithError("the tool failed");
            break;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / input.frames);
        seconds += took.count();
    }
    if (seconds > 0) state.counters["fps"] = static_cast<double>(state.iterations()) * input.frames / seconds;
}

// Prints each benchmark as it runs, then every time as a ratio to the floor of the same size:
// round trips, raw-memory calls and streams against the floor's round trip, GPU-resident calls
// against its render-only pass; and each stream against the library's own round trip.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            Total& t = totals_[r.run_name.function_name];
            t.seconds += r.real_accumulated_time;
            t.iterations += static_cast<double>(r.iterations);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-40s %10s %8s %14s %8s\n", "per frame", "ms", "fps", "against", "ratio");
        for (const std::string& name : gRows) {
            if (!totals_.count(name)) continue;
            const std::string kind = name.substr(0, name.find('/'));
            const std::string size = name.substr(name.rfind('/') + 1);
            const std::string effect = name.substr(kind.size() + 1, name.size() - kind.size() - size.size() - 2);
            std::vector<std::string> bases;
            if (kind == "resident") bases.push_back("floor/render/" + size);
            const bool streams = kind == "stream" || kind == "batch" || kind == "batch1";
            if (kind == "roundtrip" || kind == "img" || streams) bases.push_back("floor/roundtrip/" + size);
            if (streams) bases.push_back("roundtrip/" + effect + "/" + size);
            if (kind == "batch") bases.push_back("batch1/" + effect + "/" + size);
            const double ms = Ms(name);
            std::printf("%-40s %10.2f %8.1f", name.c_str(), ms, 1000.0 / ms);
            if (bases.empty()) std::printf("\n");
            for (std::size_t i = 0; i < bases.size(); ++i) {
                const auto base = totals_.find(bases[i]);
                const char* against = bases[i].starts_with("floor/render") ? "floor render"
                                      : bases[i].starts_with("floor/")       ? "floor trip"
                                      : bases[i].starts_with("batch1/")      ? "one engine"
                                                                             : "library trip";
                if (i > 0) std::printf("%-60s", "");
                if (base == totals_.end()) {
                    std::printf(" %14s %8s\n", against, "-");
                } else {
                    std::printf(" %14s %8.2f\n", against, ms / Ms(bases[i]));
                }
            }
        }
    }

private:
    struct Total {
        double seconds = 0;
        double iterations = 0;
    };
    double Ms(const std::string& name) const {
        const Total& t = totals_.at(name);
        return 1000.0 * t.seconds / t.iterations;
    }
    std::map<std::string, Total> totals_;
};

// `manual`: the row gives each iteration's time itself, and one iteration is enough.
void Register(const std::string& name, auto fn, bool manual = false) {
    gRows.push_back(name);
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond);
    if (manual) {
        b->UseManualTime()->Iterations(1);
    } else {
        b->UseRealTime();
    }
}

void RegisterAll() {
    for (Size s : kSizes) {
        Register("floor/roundtrip/" + s.Name(), [s](benchmark::State& st) { FloorRoundTrip(st, s); });
        Register("floor/render/" + s.Name(), [s](benchmark::State& st) { FloorRender(st, s); });
    }
    for (const Transfer t : {Transfer{GL_RGBA, GL_RGBA, GL_BGRA, true}, Transfer{GL_RGBA, GL_RGBA, GL_BGRA, false},
                             Transfer{GL_RGBA, GL_BGRA, GL_BGRA, true}, Transfer{GL_RGBA, GL_BGRA, GL_BGRA, false},
                             Transfer{GL_RGBA, GL_RGBA, GL_RGBA, true}, Transfer{GL_RGBA, GL_RGBA, GL_RGBA, false},
                             Transfer{GL_RGBA, GL_BGRA, GL_RGBA, false}}) {
        Register("transfer/read-" + OrderName(t.read) + "-of-" + OrderName(t.targetOrder) + "-" +
                     (t.pack ? "pbo" : "direct") + "/" + kFullHd.Name(),
                 [t](benchmark::State& st) { TransferRead(st, t); });
    }
    for (const GLenum order : {GL_RGBA, GL_BGRA}) {
        Register("transfer/upload-" + OrderName(order) + "/" + kFullHd.Name(),
                 [order](benchmark::State& st) { TransferUpload(st, Transfer{order}); });
    }
    for (const Effect* e : fx::Effects()) {
        const bool scaled = std::find_if(std::begin(kScaled), std::end(kScaled), [&](const char* n) {
                                return std::string_view(n) == e->name;
                            }) != std::end(kScaled);
        for (Size s : kSizes) {
            if (!scaled && s.width != kFullHd.width) continue;
            const std::string at = std::string(e->name) + "/" + s.Name();
            Register("roundtrip/" + at, [e, s](benchmark::State& st) { RoundTrip(st, e, s); });
            Register("resident/" + at, [e, s](benchmark::State& st) { Resident(st, e, s); });
            if (e->img) Register("img/" + at, [e, s](benchmark::State& st) { RawMemory(st, e, s); });
            if (e->sources == 1 && s.width == kFullHd.width) {
                Register("stream/" + at, [e, s](benchmark::State& st) { Stream(st, e, s); });
            }
            // A whole clip through the tool, with its default frames in flight and with one.
            if (e->sources == 1 && scaled) {
                Register("batch/" + at, [e, s](benchmark::State& st) { Batch(st, e, s, 0); }, true);
                Register("batch1/" + at, [e, s](benchmark::State& st) { Batch(st, e, s, 1); }, true);
            }
        }
    }
}

}  // namespace
}  // namespace tessaro::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A tool that stops early closes its input: the row reports it instead of the signal ending
    // the whole run.
    std::signal(SIGPIPE, SIG_IGN);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    CTessaroEngine engine;
    if (engine.Gpu_InitEngine(0, 0, 0, nullptr) != 0 || engine.SelectCurContext() != 0) {
        std::fprintf(stderr, "tessaro_bench: the GPU engine did not start\n");
        return 1;
    }
    tessaro::bench::gEngine = &engine;
    tessaro::bench::RegisterAll();
    tessaro::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    engine.ReleaseCurContext();
    engine.Gpu_ReleaseEngine();
    return 0;
}
