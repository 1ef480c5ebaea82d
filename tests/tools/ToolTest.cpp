// tessaro-fx end to end: the tool runs as a child process on small PNGs and raw streams written
// here, and its files, streams, messages and exit statuses are checked.
#include "tools/fx/Chain.h"
#include "tools/fx/EffectTable.h"
#include "tools/fx/Png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace tessaro::fx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// `status` keeps -1 until a run fills it in. `Finish` stores the exit code or 128 plus a signal
// number, and `Shell` stores -1 when the shell itself did not exit normally.
struct Result {
    int status = -1;
    std::string out, err;
};

// Reads to end of file in one go. A file that can't be opened gives an empty string, so a missing
// file and an empty one look alike here. On a FIFO the open blocks until a writer appears and the
// read ends when the last writer closes.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. Binary mode and an explicit length keep zero bytes and line
// ends in raw frames intact.
void Spit(const fs::path& p, const std::string& data) {
    std::ofstream f(p, std::ios::binary);
    f.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Splits at whitespace with no quoting, so neither a tool argument nor a file name passed through
// `Fx` or `Start` can contain a space.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Gives each test a fresh folder that is the tool's working directory. `Fx` covers a plain run;
// `Start` and `Finish` are its two halves, for tests that must act while the tool is running;
// `Shell` is for pipes and redirections. The captured streams go through files with fixed names in
// that folder, so only one run may be in progress at a time.
class Tool : public ::testing::Test {
protected:
    // mkdtemp writes the final name over the X's in `pattern`, which is why the path is assigned
    // to `dir` only afterwards. A failed assertion here keeps the test body from running.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessaro-fx-test.XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        dir = pattern;
    }
    // Runs after a failed test too, so nothing from the folder is there to inspect later.
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Starts the tool with `args` (split at spaces; names without a slash are files in the test's
    // folder), standard input from `input` (a file in the folder), output to files of its own.
    pid_t Start(const std::string& args, const std::string& input = "/dev/null") {
        // The argument strings are built before the fork, and the child points into its own copy
        // of them. The first one is both the program to execute and its argv[0].
        std::vector<std::string> argv{TESSARO_FX_PATH};
        for (const std::string& w : Words(args)) argv.push_back(w);
        const pid_t pid = fork();
        if (pid == 0) {
            // Must come before the opens: the capture files and `input` are relative names, and so
            // are the file names the tool is given.
            chdir(dir.c_str());
            const int in = open(input.c_str(), O_RDONLY), out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0600),
                      err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Descriptors 0 to 2 survive the exec, so the tool finds its standard streams already
            // redirected.
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            // execv wants mutable pointers and a null at the end; the strings in `argv` own the
            // memory.
            std::vector<char*> cargv;
            for (std::string& a : argv) cargv.push_back(a.data());
            cargv.push_back(nullptr);
            execv(cargv[0], cargv.data());
            // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers
            // inherited from the test process, which would otherwise be run and flushed a second
            // time. 127 is also what a shell reports for a command it can't find.
            _exit(127);
        }
        // The parent returns without waiting. The caller has to pass the pid to `Finish`, which
        // reaps the child and collects its streams.
        return pid;
    }

    // Waits for the tool; the status is 128 + the signal when one ended it.
    Result Finish(pid_t pid) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        Result r;
        // A tool that exits with 2 gives 2; one killed by SIGTERM (15) gives 143. A tool that
        // catches the signal and exits with 143 gives the same number, so tests can't tell the two
        // apart by status.
        r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        r.out = Slurp(dir / ".stdout");
        r.err = Slurp(dir / ".stderr");
        // Removed so that `Files` lists only what the test or the tool created. `.stdin` is absent
        // when a test called `Start` directly, and removing a missing file is not an error.
        for (const char* f : {".stdin", ".stdout", ".stderr"}) fs::remove(dir / f);
        return r;
    }

    // Runs the tool, feeding `input` on standard input.
    Result Fx(const std::string& args, const std::string& input = "") {
        // Standard input is a regular file here, with a length the tool can find out, and not a
        // pipe. The default empty input means end of file at once.
        Spit(dir / ".stdin", input);
        return Finish(Start(args, ".stdin"));
    }

    // Runs a shell script in the test's folder, with the tool as $FX.
    Result Shell(const std::string& script) {
        // The redirections are appended as text, so they bind to the last command of `script`
        // only. A script with a redirection of its own puts its commands in braces, as the append
        // and vanished reader tests do.
        const std::string command = "cd '" + dir.string() + "' && FX='" TESSARO_FX_PATH "' && " + script +
                                    " > .stdout 2> .stderr";
        Result r;
        r.status = std::system(command.c_str());
        // std::system returns a wait status, which is decoded in place. For a pipeline it is the
        // status of the last command, so an earlier one has to save its own.
        r.status = WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1;
        r.out = Slurp(dir / ".stdout");
        r.err = Slurp(dir / ".stderr");
        fs::remove(dir / ".stdout");
        fs::remove(dir / ".stderr");
        return r;
    }

    // Every file the tool left in the test's folder.
    std::vector<std::string> Files() const {
        // Directory order is unspecified, hence the sort: two listings can then be compared
        // directly. Subfolders appear by name but are not entered, and names starting with a dot
        // are included.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

// The same seed gives the same picture on every platform, since the mt19937 sequence is fixed by
// the standard. Alpha is random as well, so an effect that disturbs it shows up.
Image RandomImage(int w, int h, unsigned seed) {
    Image image(w, h);
    std::mt19937 gen(seed);
    // Values run from 20 to 219, and after inversion from 36 to 235.
    for (auto& b : image.pixels) b = static_cast<std::uint8_t>(gen() % 200 + 20);  // no clipping near 0 or 255
    return image;
}

::testing::AssertionResult Near(const Bytes& got, const Bytes& want, int tolerance) {
    // Checked first so that the loop can index both vectors, and so that a truncated picture is
    // reported as such and not as a pixel difference.
    if (got.size() != want.size()) return ::testing::AssertionFailure() << got.size() << " bytes, want " << want.size();
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The first difference ends the comparison. Index 13, for instance, is reported as pixel 3
        // byte 1. The conversions to int also make the values print as numbers and not as
        // characters.
        if (std::abs(int{got[i]} - int{want[i]}) > tolerance) {
            return ::testing::AssertionFailure() << "pixel " << i / 4 << " byte " << i % 4 << ": got " << int{got[i]}
                                                 << ", want " << int{want[i]};
        }
    }
    return ::testing::AssertionSuccess();
}

// Inverts bytes `first`..`first + 2` of every pixel: the colour channels of RGBA (first 0) or of
// BGRA; the alpha byte 3 stays.
Bytes Inverted(Bytes p) {
    // Steps by whole pixels, so the size has to be a multiple of 4. Applying it twice gives the
    // input back.
    for (std::size_t i = 0; i < p.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) p[i + c] = static_cast<std::uint8_t>(255 - p[i + c]);
    }
    return p;
}

// Works on a copy and leaves the picture as it was. `SwapRedBlue` takes a count of pixels, not
// bytes.
Bytes Bgra(const Image& rgba) {
    Bytes b = rgba.pixels;
    SwapRedBlue(b.data(), b.size() / 4);
    return b;
}

TEST_F(Tool, ApplyInvertsPicturesOfAnyPngFormat) {
    // Grey and RGB files are converted to RGBA on reading; the result is always RGBA.
    const struct {
        const char* name;
        png_uint_32 format;
    } kFormats[] = {{"rgba", PNG_FORMAT_RGBA}, {"rgb", PNG_FORMAT_RGB}, {"grey", PNG_FORMAT_GRAY}};
    // 5 x 3 pixels at four bytes make 60 bytes, enough for the 45 that RGB reads and the 15 that
    // grey reads from the same buffer.
    const Image source = RandomImage(5, 3, 1);
    for (const auto& f : kFormats) {
        SCOPED_TRACE(f.name);
        // The random bytes are read in the file's own layout.
        png_image info{};
        // libpng's simplified API rejects the structure without its version and expects the rest
        // to start zeroed, so a new one is made for every format.
        info.version = PNG_IMAGE_VERSION;
        info.width = 5;
        info.height = 3;
        info.format = f.format;
        // A row stride of 0 means rows without padding, 15 bytes each for RGB.
        ASSERT_TRUE(png_image_write_to_file(&info, Path("in.png").c_str(), 0, source.pixels.data(), 0, nullptr));
        // The expectation starts from the file as `ReadPng` decodes it, so any grey or RGB
        // conversion is the same on both sides and only the inversion is compared.
        const Image decoded = ReadPng(Path("in.png"));
        const Result r = Fx("apply invert in.png out.png");
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err);
        EXPECT_TRUE(Near(ReadPng(Path("out.png")).pixels, Inverted(decoded.pixels), 0));
    }
}

TEST_F(Tool, ColoursKeepTheirChannels) {
    // A red-only level change must reach the red channel of the file, not blue.
    const Image source = RandomImage(4, 2, 2);
    WritePng(Path("in.png"), source);
    const Result r = Fx("apply brightcontr --set dblRlevel=1.25 in.png out.png");
    ASSERT_EQ(0, r.status) << r.err;
    Bytes want = source.pixels;
    // A level of 1.25 adds 0.25 * 255 = 63.75 to red; the 0.5 rounds to nearest and the minimum
    // clips. Red 100 becomes 164, red 200 would be 264 and becomes 255. The step of 4 leaves
    // green, blue and alpha as they were, and a tolerance of 1 allows for different rounding.
    for (std::size_t i = 0; i < want.size(); i += 4) want[i] = static_cast<std::uint8_t>(std::min(255.0, want[i] + 63.75 + 0.5));
    EXPECT_TRUE(Near(ReadPng(Path("out.png")).pixels, want, 1));
}

TEST_F(Tool, ChainEqualsTheEffectsOneByOne) {
    const Image source = RandomImage(6, 4, 3);
    WritePng(Path("in.png"), source);
    // Settings belong to the effect named before them; the same effect twice reads its own result.
    const struct {
        const char* first;
        const char* second;
    } kChains[] = {
        {"invert", "brightcontr --set dblContrast=0.3 --set dblBrightness=0.1"},
        {"brightcontr --set dblRlevel=1.2 --set dblBlevel=0.9", "invert"},
        {"invert", "invert"},
    };
    for (const auto& c : kChains) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        // All three commands overwrite their outputs on every pass. The exit statuses are asserted
        // so that a failed run can't leave an older picture to be compared.
        ASSERT_EQ(0, Fx(std::string("apply ") + c.first + " --then " + c.second + " in.png chain.png").status);
        ASSERT_EQ(0, Fx(std::string("apply ") + c.first + " in.png mid.png").status);
        ASSERT_EQ(0, Fx(std::string("apply ") + c.second + " mid.png steps.png").status);
        // The step by step route stores 8-bit values in mid.png, so equality without tolerance
        // requires the chain to hand its second effect those same values.
        EXPECT_TRUE(Near(ReadPng(Path("chain.png")).pixels, ReadPng(Path("steps.png")).pixels, 0));
    }
    // Checks against the source itself, since 255 - (255 - v) is v. The comparison above would not
    // notice a mistake that the chain and the single steps share.
    ASSERT_EQ(0, Fx("apply invert --then invert in.png twice.png").status);
    EXPECT_TRUE(Near(ReadPng(Path("twice.png")).pixels, source.pixels, 0));
}

TEST_F(Tool, StreamsRawBgraFramesThroughStandardInputAndOutput) {
    std::string frames;
    std::vector<Image> pictures;
    // Different seeds make the frames distinct, so a swapped or repeated frame can't go unnoticed.
    for (unsigned i = 0; i < 3; ++i) {
        pictures.push_back(RandomImage(4, 2, 10 + i));
        const Bytes b = Bgra(pictures.back());
        frames.append(b.begin(), b.end());
    }
    Result r = Fx("apply invert --size 4x2 - -", frames);
    ASSERT_EQ(0, r.status) << r.err;
    // No progress line when standard error is not a terminal, but the summary.
    EXPECT_EQ(0u, r.err.find("tessaro-fx: 3 frames in ")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(" frames per second\n")) << r.err;
    EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    // The entire output is compared at once, which covers the order and number of frames as well
    // as their pixels.
    EXPECT_TRUE(Near(Bytes(r.out.begin(), r.out.end()), Inverted(Bytes(frames.begin(), frames.end())), 0));
    // --quiet removes the summary too, leaving standard error empty.
    EXPECT_EQ("", Fx("apply invert --quiet --size 4x2 - -", frames).err);

    // A chain with a channel-specific effect gives each frame what the PNG path gives it, in BGRA.
    r = Fx("apply invert --then brightcontr --set dblRlevel=1.2 --size 4x2 - -", frames);
    ASSERT_EQ(0, r.status) << r.err;
    ASSERT_EQ(frames.size(), r.out.size());
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        WritePng(Path("frame.png"), pictures[i]);
        ASSERT_EQ(0, Fx("apply invert --then brightcontr --set dblRlevel=1.2 frame.png frame-out.png").status);
        // A 4 x 2 frame has 32 bytes, so frame 2 is bytes 64 to 95.
        const Bytes got(r.out.begin() + static_cast<std::ptrdiff_t>(i * 32), r.out.begin() + static_cast<std::ptrdiff_t>(i * 32 + 32));
        EXPECT_TRUE(Near(got, Bgra(ReadPng(Path("frame-out.png"))), 0));
    }
}

// Frames in flight on several engines come out in order and byte for byte as through one, in
// frames and fields and with a shorter second stream, also when the last frame is short and only
// those before it are written.
TEST_F(Tool, StreamOnSeveralEnginesGivesTheBytesOfOne) {
    std::string frames;
    for (unsigned i = 0; i < 12; ++i) {
        const Bytes b = Bgra(RandomImage(32, 18, 40 + i));
        frames.append(b.begin(), b.end());
    }
    std::string second;  // shorter: its last frame is held for the frames after it
    for (unsigned i = 0; i < 5; ++i) {
        const Bytes b = Bgra(RandomImage(32, 18, 70 + i));
        second.append(b.begin(), b.end());
    }
    Spit(dir / "second.raw", second);
    for (const char* args : {"apply invert --then brightcontr --set dblRlevel=1.2 --size 32x18",
                             "apply swapxy --fields --size 32x18",
                             "apply constmix --set fAlphaConst=0.5 --second second.raw --size 32x18"}) {
        SCOPED_TRACE(args);
        // One engine sets the reference. The runs below must match it exactly, with three engines
        // and with the number the tool picks when --jobs is absent.
        const Result one = Fx(std::string(args) + " --jobs 1 - -", frames);
        ASSERT_EQ(0, one.status) << one.err;
        ASSERT_EQ(frames.size(), one.out.size());
        for (const char* jobs : {" --jobs 3", ""}) {
            const Result several = Fx(std::string(args) + jobs + " - -", frames);
            EXPECT_EQ(0, several.status) << several.err;
            // Compared inside EXPECT_TRUE so that a failure does not print two binary strings of
            // 27648 bytes.
            EXPECT_TRUE(several.out == one.out) << "with" << jobs;
        }
        // Seven extra bytes start a thirteenth frame of 2304 bytes that never completes. The run
        // fails with status 2, yet the twelve whole frames must already have been written.
        const Result cut = Fx(std::string(args) + " --jobs 3 - -", frames + std::string(7, '\x10'));
        EXPECT_EQ(2, cut.status);
        EXPECT_NE(std::string::npos, cut.err.find("short: 7 of")) << cut.err;
        EXPECT_TRUE(cut.out == one.out) << "every whole frame is written before the error";
    }
}

// A PNG whose header claims `width` x `height` with the pixels of a 1 x 1 picture.
std::string ClaimingPng(png_uint_32 width, png_uint_32 height) {
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = info.height = 1;
    info.format = PNG_FORMAT_RGBA;
    // Holds the buffer's capacity going in and the encoded length coming out; the string is then
    // cut to that length.
    png_alloc_size_t size = 256;
    std::string bytes(size, '\0');
    png_image_write_to_memory(&info, bytes.data(), &size, 0, pixel, 0, nullptr);
    bytes.resize(size);
    // PNG integers are big-endian: 20000 is 0x4E20 and is stored as 00 00 4E 20.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
    };
    // Signature (8), IHDR length (4) and type (4), then width and height; its CRC covers type and data.
    put(16, width);
    put(20, height);
    // Has to follow both size changes, or a reader would reject the header for its checksum before
    // looking at the size. The type starts at byte 12, and 4 bytes of type plus 13 of data make
    // 17, which puts the CRC at byte 29.
    put(29, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17)));
    return bytes;
}

TEST_F(Tool, BadInputFailsWithOneLineAndStatus2LeavingTheOutputAlone) {
    WritePng(Path("in.png"), RandomImage(4, 3, 4));
    WritePng(Path("wide.png"), Image(9000, 2));
    // The eight signature bytes are correct and what follows is not a chunk, so the failure comes
    // from decoding and not from the signature.
    Spit(dir / "corrupt.png", "\x89PNG\r\n\x1a\nnot really");
    Spit(dir / "huge.png", ClaimingPng(20000, 20000));
    // 37 bytes: one whole 4 x 2 frame of 32 and 5 of the next, matching the "short: 5 of 32 bytes"
    // case below.
    const std::string oneFrameAndABit(4 * 2 * 4 + 5, '\x10');
    const struct {
        const char* args;
        std::string input;
        const char* message;
    } kCases[] = {
        {"apply nosuch in.png out", "", "unknown effect nosuch"},
        {"apply invert --set nosuch=1 in.png out", "", "has no field nosuch"},
        {"apply brightcontr --set dblContrast=abc in.png out", "", "\"abc\" is not a number"},
        {"apply invert --set invert=1.5 in.png out", "", "is not a whole number"},
        {"apply invert --set invert=7 in.png out", "", "outside its range"},
        {"apply invert --set invert in.png out", "", "expected FIELD=VALUE"},
        {"apply invert --then nosuch in.png out", "", "unknown effect nosuch"},
        {"apply invert missing.png out", "", "missing.png: No such file"},
        {"apply invert corrupt.png out", "", "corrupt.png"},
        {"apply invert huge.png out", "", "20000 x 20000"},
        {"apply invert --fields wide.png out", "", "texture limit"},
        {"apply invert --fields in.png out", "", "even picture height"},
        {"apply invert --second in.png in.png out", "", "--second is not used"},
        {"apply invert --size 0x2 - out", "", "--size 0x2"},
        {"apply invert --size 4by2 - out", "", "--size 4by2"},
        {"apply invert --size 4x2 - out", oneFrameAndABit, "short: 5 of 32 bytes"},
        {"apply invert - out", "", "need --size"},
        {"apply invert --jobs 0 --size 4x2 - out", "", "--jobs"},
        {"apply invert in.png", "", "output is required"},
        {"apply invert --size 4x2 - out", "", "standard input: no frames"},
        // A folder is refused before the GPU is asked about the picture.
        {"apply invert --fields wide.png folder", "", "folder: is a folder"},
        {"apply invert in.png nofolder/out", "", "the folder nofolder does not exist"},
        {"apply constmix --ramp fAlphaConst=0 --second in.png in.png out", "", "expected FIELD=FROM:TO"},
        {"apply constmix --ramp fAlphaConst=0:2 --second in.png in.png out", "", "outside its range"},
        {"apply constmix --ramp nosuch=0:1 --second in.png in.png out", "", "has no field nosuch"},
        {"apply oldmovie --rate 0 --size 4x2 - out", "", "--rate 0"},
        {"apply oldmovie --rate 5 --time-step 0.1 --size 4x2 - out", "", "excludes"},
        {"apply constmix --second empty.bgra --size 4x2 - out", std::string(32, '\x10'), "empty.bgra: no frames"},
    };
    fs::create_directory(dir / "folder");
    Spit(dir / "empty.bgra", "");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.args);
        // Written again for each case. The cases that stop halfway through a stream must keep it
        // too, so a file output is replaced only on success, unlike standard output, which gets
        // the whole frames before an error.
        Spit(dir / "out", "previous");
        // Taken before `Fx` creates `.stdin`; `Finish` deletes that and the capture files again,
        // so any difference afterwards comes from the tool.
        const auto before = Files();
        const Result r = Fx(c.args, c.input);
        EXPECT_EQ(2, r.status);
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
        EXPECT_EQ("previous", Slurp(dir / "out"));
        EXPECT_EQ(before, Files()) << "no temporary file is left behind";
    }
}

// A picture the tool lets through but the library refuses: a packed 4:2:2 picture is uploaded
// twice as high, beyond the texture limit. The one-line error carries the library's reason.
TEST_F(Tool, LibraryFailuresSayWhyInTheirLine) {
    const Result info = Fx("info");
    const std::size_t at = info.out.find("texture limit:");
    ASSERT_NE(std::string::npos, at) << info.out;
    // The limit depends on the GPU, so it is read from the tool. atoi skips the blanks after the
    // label and stops at the first character that is not a digit.
    const int limit = std::atoi(info.out.c_str() + at + std::strlen("texture limit:"));
    ASSERT_GT(limit, 0);
    // The height itself is within the limit and only its double is beyond: a limit of 16384 gives
    // 8193 rows, uploaded as 16386.
    WritePng(Path("tall.png"), Image(2, limit / 2 + 1));
    const Result r = Fx("apply convandscale --set iFourCC=844715353 tall.png out.png");
    // Status 1 marks a failure in the library, where the bad input cases expect 2.
    EXPECT_EQ(1, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("effect 29: the first source of 2 x " + std::to_string(2 * (limit / 2 + 1)) +
                                           " exceeds the GPU's texture limit"))
        << r.err;
    EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
}

TEST_F(Tool, ListShowsEveryEffectWithItsFields) {
    const Result r = Fx("list");
    ASSERT_EQ(0, r.status);
    // Goes by the table linked into the test, so an effect added there is checked without a change
    // here.
    for (const Effect* e : Effects()) {
        EXPECT_NE(std::string::npos, r.out.find(std::string(e->name) + ": ")) << e->name;
        for (const Field& f : e->fields) EXPECT_NE(std::string::npos, r.out.find(f.name)) << f.name;
    }
}

TEST_F(Tool, InfoNamesTheGlAndTheCapabilityTest) {
    const Result r = Fx("info");
    ASSERT_EQ(0, r.status) << r.out << r.err;
    for (const char* line : {"capability test: passed", "GL vendor:", "GL renderer:", "GL version:"}) {
        EXPECT_NE(std::string::npos, r.out.find(line)) << line;
    }
}

TEST_F(Tool, GalleryRendersEveryEffectOfTheSamplePicture) {
    ASSERT_EQ(0, Fx("sample --size 96x54 sample.png").status);
    const Image sample = ReadPng(Path("sample.png"));
    ASSERT_EQ(96, sample.width);
    const Result r = Fx("gallery --cell 48 --columns 4 sample.png sheet.png");
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.err);
    // Cells of 48 x 27 thumbnails in rows of four: the picture and every effect.
    const Image sheet = ReadPng(Path("sheet.png"));
    const int cells = static_cast<int>(Effects().size()) + 1;
    // Four columns of a 48 pixel cell and an 8 pixel gap, plus one more gap at the edge, make 232.
    // With fewer than four cells the sheet is narrower.
    EXPECT_EQ(std::min(cells, 4) * (48 + 8) + 8, sheet.width);
    // The row count is rounded up: 9 cells need 3 rows, so the sheet must be higher than 81. The
    // height is only bounded from below and not pinned to the layout between the rows.
    EXPECT_GT(sheet.height, ((cells + 3) / 4) * 27);
}

// Frame `n` of `frames` frames of `bytes` each.
std::string FrameOf(const std::string& frames, std::size_t bytes, std::size_t n) {
    // Callers check the stream's total size first, because substr throws when the start lies past
    // the end.
    return frames.substr(n * bytes, bytes);
}

// Seventeen significant digits bring any double back exactly when parsed, so a value computed here
// reaches the tool unchanged. Fewer digits could shift a time or a blend slightly and break the
// comparisons made without tolerance.
std::string Digits(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

TEST_F(Tool, TimeFieldsMoveFrameByFrameFromTheirSetValue) {
    const Image picture = RandomImage(8, 4, 20);
    WritePng(Path("still.png"), picture);
    const Bytes bgra = Bgra(picture);
    std::string frames;
    // The picture is the same in all three frames, so any change in the output comes from time
    // alone.
    for (int i = 0; i < 3; ++i) frames.append(bgra.begin(), bgra.end());
    // Each stream frame n must equal the still picture rendered with the time fields at frame n.
    const struct {
        const char* stream;
        // Builds the still's arguments for frame n. At --rate 5 a frame lasts 0.2, so fTime runs
        // 2, 2.2, 2.4. A step of 0.5 seconds is 500 milliseconds: curTime runs 500, 1000, 1500,
        // while curTimeField2, not set in the stream, starts from 0 and runs 250, 750, 1250. With
        // neither option frames are 40 milliseconds apart, giving 0, 40, 80.
        std::function<std::string(int)> still;
    } kCases[] = {
        {"oldmovie --set isRandFlick=1 --set iRandFlickAmount=90 --set isGrain=1 --set fTime=2 --rate 5",
         [](int n) { return "oldmovie --set isRandFlick=1 --set iRandFlickAmount=90 --set isGrain=1 --set fTime=" +
                            Digits(2 + n * 0.2); }},
        // Milliseconds; with --fields the second field comes half a frame later.
        {"actback --set iType=3 --set curTime=500 --time-step 0.5 --fields",
         [](int n) { return "actback --set iType=3 --fields --set curTime=" + Digits(500 + 500.0 * n) +
                            " --set curTimeField2=" + Digits(500.0 * n + 250); }},
        {"deband --set fAmount=8", [](int n) { return "deband --set fAmount=8 --set dblCurTime=" + Digits(40.0 * n); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.stream);
        const Result r = Fx(std::string("apply ") + c.stream + " --quiet --size 8x4 - -", frames);
        ASSERT_EQ(0, r.status) << r.err;
        ASSERT_EQ(frames.size(), r.out.size());
        for (int n = 0; n < 3; ++n) {
            SCOPED_TRACE(n);
            const Result still = Fx("apply " + c.still(n) + " still.png out.png");
            ASSERT_EQ(0, still.status) << still.err;
            const std::string got = FrameOf(r.out, bgra.size(), static_cast<std::size_t>(n));
            EXPECT_TRUE(Near(Bytes(got.begin(), got.end()), Bgra(ReadPng(Path("out.png"))), 0));
            if (n > 0) {
                // Needed beside the comparison with the still: if the time fields had no effect at
                // all, stream and still would agree on every frame anyway.
                EXPECT_NE(got, FrameOf(r.out, bgra.size(), static_cast<std::size_t>(n - 1))) << "time moved";
            }
        }
    }
}

TEST_F(Tool, RampsRunATransitionBetweenTwoStreams) {
    std::vector<Image> a, b;
    std::string aFrames, bFrames;
    for (unsigned i = 0; i < 3; ++i) {
        a.push_back(RandomImage(8, 4, 30 + i));
        const Bytes bytes = Bgra(a.back());
        aFrames.append(bytes.begin(), bytes.end());
    }
    // The second clip is a frame shorter: its last frame holds.
    for (unsigned i = 0; i < 2; ++i) {
        b.push_back(RandomImage(8, 4, 40 + i));
        const Bytes bytes = Bgra(b.back());
        bFrames.append(bytes.begin(), bytes.end());
    }
    Spit(dir / "a.bgra", aFrames);
    Spit(dir / "b.bgra", bFrames);
    const std::size_t bytes = 8 * 4 * 4;
    // Over the input's three frames, or over --frames 5 (the input then ends at 2/4).
    const struct {
        const char* args;
        // The number of frames the ramp spans. Frame n gets n / (over - 1), so 3 gives 0, 0.5, 1
        // and 5 gives 0, 0.25, 0.5 for the frames that exist.
        int over;
    } kCases[] = {{"--size 8x4 a.bgra out.bgra", 3}, {"--frames 5 --size 8x4 - out.bgra", 5}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.args);
        const Result r =
            Fx(std::string("apply constmix --ramp fAlphaConst=0:1 --set iMode=0 --second b.bgra --quiet ") + c.args,
               aFrames);
        ASSERT_EQ(0, r.status) << r.err;
        const std::string out = Slurp(dir / "out.bgra");
        // Three frames come out in both cases: --frames 5 stretches the ramp but does not lengthen
        // the output.
        ASSERT_EQ(aFrames.size(), out.size());
        for (std::size_t n = 0; n < 3; ++n) {
            SCOPED_TRACE(n);
            WritePng(Path("a.png"), a[n]);
            // Frame 2 has no partner in the second clip and is paired with its frame 1 again.
            WritePng(Path("b.png"), b[std::min<std::size_t>(n, 1)]);
            const Result still = Fx("apply constmix --set iMode=0 --second b.png --set fAlphaConst=" +
                                    Digits(static_cast<double>(n) / (c.over - 1)) + " a.png out.png");
            ASSERT_EQ(0, still.status) << still.err;
            const std::string got = FrameOf(out, bytes, n);
            EXPECT_TRUE(Near(Bytes(got.begin(), got.end()), Bgra(ReadPng(Path("out.png"))), 0));
        }
    }
    // A pipe has no length to ramp over.
    const Result r =
        Shell("cat a.bgra | \"$FX\" apply constmix --ramp fAlphaConst=0:1 --second b.bgra --size 8x4 - out");
    // `cat` makes standard input a real pipe, which `Fx` can't do. The tool is last in the
    // pipeline, so both the status and the captured message are its own.
    EXPECT_EQ(2, r.status);
    EXPECT_NE(std::string::npos, r.err.find("needs --frames N")) << r.err;
}

TEST_F(Tool, OutputsGoThroughWhatThePathNames) {
    const Image picture = RandomImage(4, 2, 50);
    const Bytes frame = Bgra(picture);
    const std::string input(frame.begin(), frame.end());
    const std::string want = [&] {
        const Bytes b = Inverted(frame);
        return std::string(b.begin(), b.end());
    }();
    // Queried anew at each call. Renaming a finished temporary over the path would turn the device
    // into a regular file, which this would reveal.
    const auto isCharDevice = [] {
        struct stat st {};
        return stat("/dev/null", &st) == 0 && S_ISCHR(st.st_mode);
    };

    // A device stays a device.
    Result r = Fx("apply invert --quiet --size 4x2 - /dev/null", input);
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(isCharDevice());
    WritePng(Path("in.png"), picture);
    ASSERT_EQ(0, Fx("apply invert in.png /dev/null").status);
    EXPECT_TRUE(isCharDevice());

    // /dev/stdout is the tool's standard output, a file here.
    r = Fx("apply invert --quiet --size 4x2 - /dev/stdout", input);
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(want, r.out);
    // Appended to, it keeps appending.
    Spit(dir / "in.bgra", input);
    Spit(dir / "log", "previous");
    // The braces keep `>> log` on the tool while the redirections added by `Shell` apply to the
    // group; without them the later `> .stdout` would win.
    r = Shell("{ \"$FX\" apply invert --quiet --size 4x2 in.bgra /dev/fd/1 >> log; }");
    ASSERT_EQ(0, r.status) << r.err;
    // The earlier text must survive, so the tool may neither truncate nor replace the file behind
    // the descriptor.
    EXPECT_EQ("previous" + want, Slurp(dir / "log"));

    // A symbolic link stays a link; the file it names gets the result, with no temporary left.
    fs::create_directory(dir / "sub");
    Spit(dir / "sub" / "target.bgra", "previous");
    // The target is relative to the link's own folder, not to the working directory of whoever
    // opens it.
    fs::create_symlink("sub/target.bgra", dir / "link.bgra");
    r = Fx("apply invert --quiet --size 4x2 - link.bgra", input);
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.bgra"));
    EXPECT_EQ(want, Slurp(dir / "sub" / "target.bgra"));
    // Counts the entries of `sub`: a temporary left beside the target would make it 2.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir / "sub"), fs::directory_iterator()));

    // A FIFO stays a FIFO and its reader gets the frames.
    ASSERT_EQ(0, mkfifo(Path("out.fifo").c_str(), 0600));
    std::string read;
    // Opening a FIFO for reading blocks until there is a writer, so the reader needs a thread of
    // its own, started before the tool. It ends when the tool closes the FIFO.
    std::thread reader([&] { read = Slurp(dir / "out.fifo"); });
    r = Fx("apply invert --quiet --size 4x2 - out.fifo", input);
    // Joined before the next assertion, because leaving the test with a joinable thread would
    // terminate the whole program. `read` may be looked at only after this.
    reader.join();
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(want, read);
    EXPECT_TRUE(fs::is_fifo(dir / "out.fifo"));
}

TEST_F(Tool, AStopOrAVanishedReaderLeavesNoTemporaryFile) {
    const std::string frame(4 * 2 * 4, '\x20');
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::remove(dir / "in.fifo");
        ASSERT_EQ(0, mkfifo(Path("in.fifo").c_str(), 0600));
        // Uses `Start` because the signal has to arrive while the tool is running.
        const pid_t pid = Start("apply invert --size 4x2 in.fifo out.bgra");
        // The tool waits for more input with its temporary output open.
        const int in = open(Path("in.fifo").c_str(), O_WRONLY);
        ASSERT_GE(in, 0);
        ASSERT_EQ(static_cast<ssize_t>(frame.size()), write(in, frame.data(), frame.size()));
        const auto temporary = [&] {
            for (const std::string& f : Files()) {
                // The trailing dot tells a temporary from the finished out.bgra.
                if (f.starts_with("out.bgra.")) return true;
            }
            return false;
        };
        // Polls every 10 milliseconds for up to 20 seconds, since a signal sent before the
        // temporary exists would prove nothing about its removal.
        for (int i = 0; i < 2000 && !temporary(); ++i) usleep(10000);
        ASSERT_TRUE(temporary());
        kill(pid, signal);
        const Result r = Finish(pid);
        close(in);
        EXPECT_EQ(128 + signal, r.status) << r.err;
        EXPECT_FALSE(temporary());
        EXPECT_FALSE(fs::exists(dir / "out.bgra"));
    }

    // A reader that goes away: more frames than the pipe holds, and a reader that takes one byte.
    Spit(dir / "big.bgra", std::string(std::size_t{64} * 64 * 4 * 200, '\x30'));
    // The tool's status is saved from within the group, because the pipeline as a whole reports
    // that of `head`.
    Shell("{ \"$FX\" apply invert --size 64x64 big.bgra - 2> err; echo $? > status; } | head -c 1 > /dev/null");
    // Status 2 and a message, not the 141 a shell would show for a process killed by SIGPIPE.
    EXPECT_EQ("2\n", Slurp(dir / "status"));
    const std::string err = Slurp(dir / "err");
    EXPECT_EQ(0u, err.find("tessaro-fx: standard output: the reader went away")) << err;
    EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
}

TEST_F(Tool, ListedValuesReadBackThroughSet) {
    const Result r = Fx("list");
    ASSERT_EQ(0, r.status);
    EXPECT_EQ(std::string::npos, r.out.find("e+")) << "whole numbers with every digit";
    EXPECT_NE(std::string::npos, r.out.find("0..16777215 ")) << "a key colour's range";
    EXPECT_NE(std::string::npos, r.out.find("4278190080 = 0xff000000")) << "a packed colour in hexadecimal too";
    // Every field's listed default, given to --set, is the default.
    std::istringstream lines(r.out);
    const Effect* effect = nullptr;
    std::size_t field = 0;
    for (std::string line; std::getline(lines, line);) {
        // An unindented line starts a new effect, named up to the colon; the indented lines after
        // it are its fields, in table order.
        if (!line.starts_with("  ")) {
            effect = FindEffect(line.substr(0, line.find(':')));
            field = 0;
            continue;
        }
        ASSERT_NE(nullptr, effect) << line;
        const Field& f = effect->fields[field++];
        const std::vector<std::string> words = Words(line);
        // Guards the pairing by position: a field missing from the list or out of order stops the
        // test here and not with a puzzling value below.
        ASSERT_EQ(f.name, words[0]);
        // Both records start zeroed and get this one field, so they differ only if the listed
        // text, parsed again, is stored differently from the default.
        std::vector<unsigned char> listed(effect->recordSize), neutral(effect->recordSize);
        SetField(f, ParseValue(f, words[2]), listed.data());
        SetField(f, f.neutral, neutral.data());
        EXPECT_EQ(neutral, listed) << line;
    }
}

TEST_F(Tool, VersionNamesToolLibraryAndRenderer) {
    const Result r = Fx("--version");
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(0u, r.out.find("tessaro-fx ")) << r.out;
    // The leading newlines require these labels to stand at the start of a line.
    for (const char* part : {"\nlibrary: ", "libTessaroEngine.so.", "\nGL renderer: "}) {
        EXPECT_NE(std::string::npos, r.out.find(part)) << r.out;
    }
}

TEST_F(Tool, TheSampleHasAGreenScreenAndATransparentCornerForTheKeys) {
    ASSERT_EQ(0, Fx("sample --size 160x90 sample.png").status);
    const Image sample = ReadPng(Path("sample.png"));
    ASSERT_EQ(0, Fx("apply chromakey sample.png keyed.png").status);
    ASSERT_EQ(0,
              Fx("apply shadow --set dblShdwX=30 --set dblShdwY=-30 --set valColA=0.8 sample.png shadow.png").status);
    const Image keyed = ReadPng(Path("keyed.png")), shadow = ReadPng(Path("shadow.png"));
    int green = 0, greenKeyed = 0, clear = 0, shaded = 0;
    for (int y = 0; y < sample.height; ++y) {
        for (int x = 0; x < sample.width; ++x) {
            const std::uint8_t* p = sample.At(x, y);
            // Exactly pure, opaque green counts, so blended edge pixels are left out of both
            // tallies.
            if (p[0] == 0 && p[1] == 255 && p[2] == 0 && p[3] == 255) {
                ++green;
                // Adds 1 when the key made the pixel more than half transparent.
                greenKeyed += keyed.At(x, y)[3] < 128;
            }
            if (p[3] == 0) {
                ++clear;
                shaded += shadow.At(x, y)[3] > 0;
            }
        }
    }
    const int area = sample.width * sample.height;
    // At least 2 percent of the picture, more than 288 of 14400 pixels. Without this bound the
    // equality below would also hold for a sample with no green at all.
    EXPECT_GT(green, area / 50);
    EXPECT_EQ(green, greenKeyed) << "the default key removes the patch";
    EXPECT_GT(clear, area / 50);
    // One pixel is enough, as the offset shadow need not cover the whole corner.
    EXPECT_GT(shaded, 0) << "a shadow falls into the transparent corner";
}

}  // namespace
}  // namespace tessaro::fx
