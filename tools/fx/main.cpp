// tessaro-fx: every effect of the library from the command line, on PNG pictures and on raw BGRA
// frame streams, through the same public API a host uses.
#include "tools/fx/Chain.h"
#include "tools/fx/EffectTable.h"
#include "tools/fx/Error.h"
#include "tools/fx/Gallery.h"
#include "tools/fx/Gpu.h"
#include "tools/fx/OutputFile.h"
#include "tools/fx/Png.h"
#include "tools/fx/Sample.h"
#include "tools/fx/Stream.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <climits>
#include <cstring>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro::fx {
namespace {

// A picture or frame size in pixels. The zeros are just a start value: ParseSize returns a Size
// with both sides from 1 to kMaxSide, or throws.
struct Size {
    int width = 0;
    int height = 0;
};

Size ParseSize(const std::string& text) {
    Size s;
    char x = 0, rest = 0;
    std::istringstream in(text);
    // Reading one more character must fail, which turns away trailing text such as the p of
    // 640x360p. A number too large for int fails in the stream itself. Signs are looked for
    // separately because >> would accept +640.
    if (!(in >> s.width >> x >> s.height) || (x != 'x' && x != 'X') || (in >> rest) || s.width < 1 ||
        s.height < 1 || s.width > kMaxSide || s.height > kMaxSide || text.find_first_of("+-") != std::string::npos) {
        throw BadInput("--size " + text + ": expected WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxSide));
    }
    return s;
}

// Prints one block per effect, or a single block when `only` names one. Cells are turned into text
// first, since the column widths depend on the longest entry of the effect.
int List(const std::string& only) {
    std::vector<const Effect*> effects;
    if (only.empty()) {
        effects.assign(Effects().begin(), Effects().end());
    } else {
        effects.push_back(&EffectNamed(only));
    }
    for (const Effect* e : effects) {
        std::printf("%s: %s (%d %s)\n", e->name, e->summary, e->sources, e->sources == 1 ? "picture" : "pictures");
        std::vector<std::array<std::string, 3>> rows;  // name, neutral, range
        for (const Field& f : e->fields) {
            std::string neutral = Number(Unsigned(f, f.neutral));
            if (f.packed) neutral += " = " + Hex(f, f.neutral);
            std::string range;
            if (!std::isnan(f.min) || !std::isnan(f.max)) {
                // A missing bound leaves its side of the dots empty, so a field with just a lower
                // bound shows the number followed by two dots.
                range = (std::isnan(f.min) ? "" : Number(f.min)) + ".." + (std::isnan(f.max) ? "" : Number(f.max));
            }
            rows.push_back({f.name, neutral, range});
        }
        // Widths start at zero for each effect, so a long field name in one does not widen the
        // columns of the next.
        std::size_t width[3] = {};
        for (const auto& r : rows) {
            for (std::size_t i = 0; i < 3; ++i) width[i] = std::max(width[i], r[i].size());
        }
        for (std::size_t k = 0; k < rows.size(); ++k) {
            // rows was filled in the order of e->fields, so the same index gives the field that
            // belongs to the row.
            const Field& f = e->fields[k];
            std::string help = f.help;
            if (f.time != TimeUnit::None) help += " [moves with a stream's time]";
            // The * in the format takes an int from the argument list, hence the casts from
            // size_t.
            std::printf("  %-*s  %-6s  %-*s  %-*s  %s\n", static_cast<int>(width[0]), rows[k][0].c_str(),
                        TypeName(f.type), static_cast<int>(width[1]), rows[k][1].c_str(), static_cast<int>(width[2]),
                        rows[k][2].c_str(), help.c_str());
        }
    }
    return kExitOk;
}

// The library this process loaded, its versioned file name as the link resolves: the library's
// version is in it (libTessaroEngine.so.1.0.0).
std::string LibraryFile() {
    std::string found;
    // The callback is a plain C function pointer, so the lambda cannot capture; `found` travels
    // through the void pointer instead.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            // Returning 0 moves on to the next loaded object and 1 ends the walk, so the first
            // match is the one reported.
            if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libTessaroEngine")) return 0;
            char resolved[PATH_MAX];
            *static_cast<std::string*>(out) = realpath(info->dlpi_name, resolved) ? resolved : info->dlpi_name;
            return 1;
        },
        &found);
    return found.empty() ? "(not found)" : found;
}

// The tool's and the library's version and the GL that renders.
std::string Version() {
    // Handed to CLI11 as a callback, so the engine is started for this text when --version is
    // given and not on other runs.
    std::string text = std::string("tessaro-fx ") + TESSARO_VERSION + "\n";
    text += "library: " + LibraryFile() + "\n";
    CTessaroEngine engine;
    // QueryGl needs a current context, so both the start and the selection must succeed before it
    // is called.
    if (engine.Gpu_InitEngine(0, 0, 0, nullptr) == 0 && engine.SelectCurContext() == 0) {
        const GlInfo gl = QueryGl();
        text += "GL renderer: " + gl.renderer + " (" + gl.version + ")";
        engine.Gpu_ReleaseEngine();
    } else {
        text += "GL renderer: none, the engine did not start (tessaro-fx info)";
    }
    return text;
}

// Reports as much as it can even when the engine does not start; the exit status then follows the
// result of Gpu_InitEngine alone, whatever the lines below it say.
int Info() {
    CTessaroEngine engine;
    const int init = engine.Gpu_InitEngine(0, 0, 0, nullptr);
    const char* meaning = init == 0    ? "ready"
                          : init == -2 ? "the GL context could not be created"
                          : init == -3 ? "the capability test failed"
                                       : "failed";
    std::printf("engine:          %s (status %d)\n", meaning, init);
    std::printf("capability test: %s\n", engine.isGpuEnabled() == 1 ? "passed" : "failed");
    // Tried whatever init returned, so that the GL strings can still be shown after a failed start
    // if there is a context to select.
    if (engine.SelectCurContext() == 0) {
        const GlInfo gl = QueryGl();
        std::printf("GL vendor:       %s\n", gl.vendor.c_str());
        std::printf("GL renderer:     %s\n", gl.renderer.c_str());
        std::printf("GL version:      %s\n", gl.version.c_str());
        std::printf("GLSL version:    %s\n", gl.shadingLanguage.c_str());
        std::printf("texture limit:   %d\n", gl.maxTextureSize);
        engine.ReleaseCurContext();
    } else {
        std::printf("GL:              no context to ask\n");
    }
    std::printf("effects:         %zu (tessaro-fx list)\n", Effects().size());
    return init == 0 ? kExitOk : kExitFailed;
}

// The options of `apply`. CLI11 writes into all of it but steps, which Main fills from
// StepsInOrder after parsing. A non-empty size is what selects raw frames instead of PNG.
struct ApplyArgs {
    std::vector<StepSpec> steps;
    std::string input, output, size;
    bool fields = false;
    bool quiet = false;
    double rate = 25.0;
    double timeStep = 0.0;  // seconds; 0: one frame at `rate`
    long long frames = 0;   // frames the ramps run over; 0: the input's
};

// The frames of a raw input when it is a file: its size over the frame size.
long long FramesInFile(const std::string& input, std::size_t frameBytes) {
    struct stat st {};
    // fstat on standard input lets a file redirected with < be measured like a named one; a pipe
    // is not a regular file and ends in the error below.
    const int status = input == "-" ? fstat(STDIN_FILENO, &st) : stat(input.c_str(), &st);
    if (status != 0 || !S_ISREG(st.st_mode)) {
        throw BadInput("--ramp over a stream that is not a file needs --frames N");
    }
    // Integer division drops an incomplete last frame: at 640x360 a frame has 921600 bytes, so a
    // file of 2000000 bytes counts as 2 frames.
    return static_cast<long long>(static_cast<std::size_t>(st.st_size) / frameBytes);
}

// Builds a Program from the arguments and runs it over a raw stream or a single PNG. The steps,
// output path and timing are checked before a Gpu is made, so a mistake there is reported without
// starting the engine.
int Apply(const ApplyArgs& a) {
    const bool stream = !a.size.empty();
    Program program;
    for (const StepSpec& s : a.steps) program.steps.push_back(MakeStep(s, stream));
    CheckOutputPath(a.output);
    if (!std::isfinite(a.rate) || a.rate <= 0) {
        throw BadInput("--rate " + Number(a.rate) + ": expected frames per second above 0");
    }
    if (!std::isfinite(a.timeStep) || a.timeStep < 0) {
        throw BadInput("--time-step " + Number(a.timeStep) + ": expected seconds, 0 or more");
    }
    program.fields = a.fields;
    const bool ramps =
        std::any_of(program.steps.begin(), program.steps.end(), [](const Step& s) { return !s.ramps.empty(); });
    if (stream) {
        const Size size = ParseSize(a.size);
        if (a.fields && size.height % 2) throw BadInput("--fields needs an even frame height");
        program.width = size.width;
        program.height = size.height;
        // --time-step wins when it is above 0; otherwise the default rate of 25 gives 1 / 25 =
        // 0.04 seconds a frame.
        program.frameSeconds = a.timeStep > 0 ? a.timeStep : 1.0 / a.rate;
        // The frame count matters to ramps alone, so a pipe without --ramp is accepted without
        // --frames.
        if (ramps) {
            // Each factor is widened before the multiplication, so the product is not formed in
            // int. BGRA takes 4 bytes a pixel: 1920x1080 gives 8294400.
            const auto frameBytes = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
            program.rampFrames = a.frames > 0 ? a.frames : FramesInFile(a.input, frameBytes);
        }
        // Declared before chain, so it is destroyed after it: the chain holds on to this object's
        // engine.
        Gpu gpu;
        gpu.CheckSize(size.width, size.height, a.fields, "--size " + a.size);
        Chain chain(gpu.Engine(), program);
        RunStream(chain, a.input, a.output, a.quiet);
        return kExitOk;
    }
    if (a.input == "-" || a.output == "-") throw BadInput("raw frames on standard input or output need --size WxH");
    Image picture = ReadPng(a.input);
    if (a.fields && picture.height % 2) throw BadInput(a.input + ": --fields needs an even picture height");
    program.width = picture.width;
    program.height = picture.height;
    Gpu gpu;
    gpu.CheckSize(picture.width, picture.height, a.fields, a.input);
    // The record entry points take BGRA in memory and read back with bytes 0 and 2 traded, so
    // the result arrives as RGBA, ready for the PNG.
    SwapRedBlue(picture.pixels.data(), picture.pixels.size() / 4);
    // One copy of the picture in memory: the result is read back over it, the source having
    // gone to the GPU by then, and the PNG is encoded from it straight into the file.
    Chain chain(gpu.Engine(), program);
    // Input and output are the same buffer, so the original pixels are gone after this call.
    chain.Run(picture.pixels.data(), picture.pixels.data());
    WritePng(a.output, picture);
    return kExitOk;
}

// Writes the sheet even when some effects failed. Each failure then goes to standard error and the
// exit status becomes kExitFailed, so a script notices an incomplete sheet.
int MakeGallerySheet(const std::string& input, const std::string& output, const GalleryOptions& options) {
    const Image picture = ReadPng(input);
    Gpu gpu;
    const Gallery g = MakeGallery(gpu, picture, options);
    WritePng(output, g.sheet);
    for (const std::string& f : g.failures) std::fprintf(stderr, "tessaro-fx: %s\n", f.c_str());
    return g.failures.empty() ? kExitOk : kExitFailed;
}

// Each --set, --second and --third belongs to the effect named last before it: the one after
// `apply` or after the latest --then.
std::vector<StepSpec> StepsInOrder(const CLI::App& apply, const std::string& first, const CLI::Option* then,
                                   const CLI::Option* set, const CLI::Option* ramp, const CLI::Option* second,
                                   const CLI::Option* third) {
    // The first step exists before the walk begins, so an option written ahead of the effect name
    // still goes to that first effect. For `invert --then brightcontr --set dblBrightness=0.1`,
    // --then adds a second step and the setting lands in it, leaving invert without settings.
    std::vector<StepSpec> steps(1);
    steps[0].effect = first;
    // parse_order lists an option once per occurrence, while results holds its values in the order
    // given. A counter per option pairs the two, which relies on allow_extra_args(false) in Main
    // keeping one value to each occurrence.
    std::size_t next[5] = {};
    // The branches below go by position in this array: second and third must stay last and in this
    // order, as k - 3 turns them into extraFiles 0 and 1.
    const CLI::Option* const options[5] = {then, set, ramp, second, third};
    for (const CLI::Option* o : apply.parse_order()) {
        const auto k = static_cast<std::size_t>(std::find(options, options + 5, o) - options);
        // std::find returned the end, so this is a positional argument or an option such as --rate
        // that belongs to the whole run.
        if (k == 5) continue;
        const std::string& value = o->results().at(next[k]++);
        if (k == 0) {
            steps.push_back(StepSpec{value, {}, {}, {}});
        } else if (k == 1) {
            steps.back().settings.push_back(value);
        } else if (k == 2) {
            steps.back().ramps.push_back(value);
        } else {
            std::string& file = steps.back().extraFiles[k - 3];
            // The check is per step, so --second may appear again after a --then.
            if (!file.empty()) throw BadInput(o->get_name() + " given twice for effect " + steps.back().effect);
            file = value;
        }
    }
    return steps;
}

// Declares the command line, parses it and runs the chosen subcommand. Command line mistakes give
// kExitBadInput, an Error brings its own status and running out of memory gives kExitFailed.
int Main(int argc, char** argv) {
    CLI::App app{"Applies TessaroEngine's GPU effects to PNG pictures and to raw BGRA frame streams."};
    app.require_subcommand(1);
    app.set_version_flag("--version", Version, "Show the tool's and the library's version and the GL renderer");

    std::string listEffect;
    CLI::App* list = app.add_subcommand("list", "List every effect with its record fields, types and neutral values");
    list->add_option("effect", listEffect, "Only this effect");

    CLI::App* info = app.add_subcommand("info", "Show the GL vendor, renderer and version and the capability test");

    CLI::App* apply = app.add_subcommand("apply", "Apply an effect, or a chain of effects, to a picture or a stream");
    ApplyArgs a;
    std::string firstEffect;
    // These give CLI11 variables to bind to and are not read afterwards. Separate vectors lose the
    // order between different options, so StepsInOrder works from the Option objects instead.
    std::vector<std::string> thens, sets, rampArgs, seconds, thirds;
    apply->add_option("effect", firstEffect, "Effect name (tessaro-fx list)")->required();
    apply->add_option("input", a.input, "PNG file; with --size raw BGRA frames from a file or - (standard input)")
        ->required();
    apply->add_option("output", a.output, "PNG file; with --size raw BGRA frames to a file or - (standard output)")
        ->required();
    // An option bound to a vector would otherwise go on taking words, and --set A=1 in.png out.png
    // would swallow both file names. The same holds for the other repeatable options below.
    CLI::Option* set = apply->add_option("--set", sets, "FIELD=VALUE for the effect before it (repeatable)")
                           ->type_name("FIELD=VALUE")
                           ->allow_extra_args(false);
    CLI::Option* ramp =
        apply->add_option("--ramp", rampArgs,
                          "FIELD=FROM:TO for the effect before it: FROM on the first frame of a stream, TO on the "
                          "last (or on frame --frames), in a straight line (repeatable)")
            ->type_name("FIELD=FROM:TO")
            ->allow_extra_args(false);
    CLI::Option* then = apply->add_option("--then", thens, "Apply EFFECT next, to the result kept on the GPU")
                            ->type_name("EFFECT")
                            ->allow_extra_args(false);
    CLI::Option* second = apply->add_option("--second", seconds,
                                            "Second picture (PNG) for the effect before it; with --size also a raw "
                                            "BGRA stream of the same size, one frame per input frame")
                              ->type_name("FILE")
                              ->allow_extra_args(false);
    CLI::Option* third = apply->add_option("--third", thirds, "Third picture or stream, as --second")
                             ->type_name("FILE")
                             ->allow_extra_args(false);
    apply->add_flag("--fields", a.fields, "Process the picture as two interlaced fields");
    apply->add_option("--size", a.size, "Read and write raw BGRA frames of this size")->type_name("WxH");
    // The pointer is kept so that --time-step can exclude this option; a.rate has a default, so
    // its value does not tell whether the user gave it.
    CLI::Option* rate = apply->add_option("--rate", a.rate,
                          "Frames per second of a stream: time fields (tessaro-fx list) move on by 1/RATE a frame, "
                          "from their --set value")
        ->type_name("FPS")
        ->capture_default_str();
    apply->add_option("--time-step", a.timeStep, "Seconds from one frame to the next, instead of 1/RATE")
        ->type_name("SECONDS")
        ->excludes(rate);
    // The check refuses 0 and below, which leaves 0 free to mean that the option was not given.
    apply->add_option("--frames", a.frames, "Frames the ramps run over (needed when the input is a pipe)")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    apply->add_flag("--quiet,-q", a.quiet, "No summary at the end of a stream");
    apply->footer(
        "Examples:\n"
        "  tessaro-fx apply brightcontr --set dblContrast=0.3 in.png out.png\n"
        "  tessaro-fx apply invert --then brightcontr --set dblBrightness=0.1 in.png out.png\n"
        "  tessaro-fx apply constmix --ramp fAlphaConst=0:1 --second b.bgra --size 640x360 a.bgra mixed.bgra\n"
        "  ffmpeg -i in.mp4 -f rawvideo -pix_fmt bgra - |\n"
        "    tessaro-fx apply invert --size 1920x1080 - - |\n"
        "    ffmpeg -f rawvideo -pix_fmt bgra -s 1920x1080 -r 25 -i - out.mp4");

    CLI::App* gallery = app.add_subcommand("gallery", "Render every effect on one picture into a labelled sheet");
    std::string galleryIn, galleryOut;
    GalleryOptions options;
    gallery->add_option("input", galleryIn, "PNG file")->required();
    gallery->add_option("sheet", galleryOut, "PNG file to write")->required();
    gallery->add_option("--cell", options.cell, "Longest side of each thumbnail in pixels")
        ->check(CLI::Range(16, 2048))
        ->capture_default_str();
    gallery->add_option("--columns", options.columns, "Thumbnails per row")->check(CLI::Range(1, 64))->capture_default_str();

    CLI::App* sample = app.add_subcommand("sample", "Write the project's test picture");
    std::string sampleOut, sampleSize = "640x360";
    sample->add_option("output", sampleOut, "PNG file to write")->required();
    sample->add_option("--size", sampleSize, "Picture size")->type_name("WxH")->capture_default_str();

    // Help and version requests also leave parse as exceptions, with exit code 0; app.exit prints
    // their text. Real mistakes get one line on standard error in the form of the tool's other
    // messages.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        std::fprintf(stderr, "tessaro-fx: %s (tessaro-fx --help)\n", e.what());
        return kExitBadInput;
    }

    try {
        // A subcommand converts to true when it was on the command line, and require_subcommand(1)
        // lets exactly one through.
        if (*list) return List(listEffect);
        if (*info) return Info();
        if (*apply) {
            // Has to come after parse, as it reads the order and the values that parsing recorded.
            a.steps = StepsInOrder(*apply, firstEffect, then, set, ramp, second, third);
            return Apply(a);
        }
        if (*gallery) return MakeGallerySheet(galleryIn, galleryOut, options);
        if (*sample) {
            // The size stays text until here so that it goes through the same checks and error
            // message as the --size of `apply`.
            const Size size = ParseSize(sampleSize);
            WritePng(sampleOut, MakeSample(size.width, size.height));
            return kExitOk;
        }
    } catch (const Error& e) {
        std::fprintf(stderr, "tessaro-fx: %s\n", e.what());
        return e.status;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tessaro-fx: out of memory\n");
        return kExitFailed;
    }
    return kExitBadInput;
}

}  // namespace
}  // namespace tessaro::fx

int main(int argc, char** argv) {
    // A closed pipe on standard output is reported as a write error, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    // Set up before Main, and so before an output file can be opened.
    tessaro::fx::RemoveTemporariesOnSignals();
    return tessaro::fx::Main(argc, argv);
}
