// tessaro-fx end to end: the tool runs as a child process on small PNGs and raw streams written
// here, and its files, streams, messages and exit statuses are checked.
#include "tools/fx/EffectTable.h"
#include "tools/fx/Png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace tessaro::fx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Result {
    int status = -1;
    std::string out, err;
};

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Spit(const fs::path& p, const std::string& data) {
    std::ofstream f(p, std::ios::binary);
    f.write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

class Tool : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessaro-fx-test.XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Runs the tool with `args` (split at spaces; names without a slash are files in the test's
    // folder), feeding `input` on standard input.
    Result Fx(const std::string& args, const std::string& input = "") {
        std::vector<std::string> argv{TESSARO_FX_PATH};
        for (const std::string& w : Words(args)) argv.push_back(w);
        Spit(dir / ".stdin", input);
        const pid_t pid = fork();
        if (pid == 0) {
            chdir(dir.c_str());
            const int in = open(".stdin", O_RDONLY), out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0600),
                      err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            std::vector<char*> cargv;
            for (std::string& a : argv) cargv.push_back(a.data());
            cargv.push_back(nullptr);
            execv(cargv[0], cargv.data());
            _exit(127);
        }
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        Result r;
        r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        r.out = Slurp(dir / ".stdout");
        r.err = Slurp(dir / ".stderr");
        for (const char* f : {".stdin", ".stdout", ".stderr"}) fs::remove(dir / f);
        return r;
    }

    // Every file the tool left in the test's folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

Image RandomImage(int w, int h, unsigned seed) {
    Image image(w, h);
    std::mt19937 gen(seed);
    for (auto& b : image.pixels) b = static_cast<std::uint8_t>(gen() % 200 + 20);  // no clipping near 0 or 255
    return image;
}

::testing::AssertionResult Near(const Bytes& got, const Bytes& want, int tolerance) {
    if (got.size() != want.size()) return ::testing::AssertionFailure() << got.size() << " bytes, want " << want.size();
    for (std::size_t i = 0; i < got.size(); ++i) {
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
    for (std::size_t i = 0; i < p.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) p[i + c] = static_cast<std::uint8_t>(255 - p[i + c]);
    }
    return p;
}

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
    const Image source = RandomImage(5, 3, 1);
    for (const auto& f : kFormats) {
        SCOPED_TRACE(f.name);
        // The random bytes are read in the file's own layout.
        png_image info{};
        info.version = PNG_IMAGE_VERSION;
        info.width = 5;
        info.height = 3;
        info.format = f.format;
        ASSERT_TRUE(png_image_write_to_file(&info, Path("in.png").c_str(), 0, source.pixels.data(), 0, nullptr));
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
        ASSERT_EQ(0, Fx(std::string("apply ") + c.first + " --then " + c.second + " in.png chain.png").status);
        ASSERT_EQ(0, Fx(std::string("apply ") + c.first + " in.png mid.png").status);
        ASSERT_EQ(0, Fx(std::string("apply ") + c.second + " mid.png steps.png").status);
        EXPECT_TRUE(Near(ReadPng(Path("chain.png")).pixels, ReadPng(Path("steps.png")).pixels, 0));
    }
    ASSERT_EQ(0, Fx("apply invert --then invert in.png twice.png").status);
    EXPECT_TRUE(Near(ReadPng(Path("twice.png")).pixels, source.pixels, 0));
}

TEST_F(Tool, StreamsRawBgraFramesThroughStandardInputAndOutput) {
    std::string frames;
    std::vector<Image> pictures;
    for (unsigned i = 0; i < 3; ++i) {
        pictures.push_back(RandomImage(4, 2, 10 + i));
        const Bytes b = Bgra(pictures.back());
        frames.append(b.begin(), b.end());
    }
    Result r = Fx("apply invert --size 4x2 - -", frames);
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.err) << "no progress line when standard error is not a terminal";
    EXPECT_TRUE(Near(Bytes(r.out.begin(), r.out.end()), Inverted(Bytes(frames.begin(), frames.end())), 0));

    // A chain with a channel-specific effect gives each frame what the PNG path gives it, in BGRA.
    r = Fx("apply invert --then brightcontr --set dblRlevel=1.2 --size 4x2 - -", frames);
    ASSERT_EQ(0, r.status) << r.err;
    ASSERT_EQ(frames.size(), r.out.size());
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        WritePng(Path("frame.png"), pictures[i]);
        ASSERT_EQ(0, Fx("apply invert --then brightcontr --set dblRlevel=1.2 frame.png frame-out.png").status);
        const Bytes got(r.out.begin() + static_cast<std::ptrdiff_t>(i * 32), r.out.begin() + static_cast<std::ptrdiff_t>(i * 32 + 32));
        EXPECT_TRUE(Near(got, Bgra(ReadPng(Path("frame-out.png"))), 0));
    }
}

// Frames in flight on several engines come out in order and byte for byte as through one, in
// frames and fields, also when the last frame is short and only those before it are written.
TEST_F(Tool, StreamOnSeveralEnginesGivesTheBytesOfOne) {
    std::string frames;
    for (unsigned i = 0; i < 12; ++i) {
        const Bytes b = Bgra(RandomImage(32, 18, 40 + i));
        frames.append(b.begin(), b.end());
    }
    for (const char* args : {"apply invert --then brightcontr --set dblRlevel=1.2 --size 32x18",
                             "apply swapxy --fields --size 32x18"}) {
        SCOPED_TRACE(args);
        const Result one = Fx(std::string(args) + " --jobs 1 - -", frames);
        ASSERT_EQ(0, one.status) << one.err;
        ASSERT_EQ(frames.size(), one.out.size());
        for (const char* jobs : {" --jobs 3", ""}) {
            const Result several = Fx(std::string(args) + jobs + " - -", frames);
            EXPECT_EQ(0, several.status) << several.err;
            EXPECT_TRUE(several.out == one.out) << "with" << jobs;
        }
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
    png_alloc_size_t size = 256;
    std::string bytes(size, '\0');
    png_image_write_to_memory(&info, bytes.data(), &size, 0, pixel, 0, nullptr);
    bytes.resize(size);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
    };
    // Signature (8), IHDR length (4) and type (4), then width and height; its CRC covers type and data.
    put(16, width);
    put(20, height);
    put(29, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17)));
    return bytes;
}

TEST_F(Tool, BadInputFailsWithOneLineAndStatus2LeavingTheOutputAlone) {
    WritePng(Path("in.png"), RandomImage(4, 3, 4));
    WritePng(Path("wide.png"), Image(9000, 2));
    Spit(dir / "corrupt.png", "\x89PNG\r\n\x1a\nnot really");
    Spit(dir / "huge.png", ClaimingPng(20000, 20000));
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
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.args);
        Spit(dir / "out", "previous");
        const auto before = Files();
        const Result r = Fx(c.args, c.input);
        EXPECT_EQ(2, r.status);
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
        EXPECT_EQ("previous", Slurp(dir / "out"));
        EXPECT_EQ(before, Files()) << "no temporary file is left behind";
    }
}

TEST_F(Tool, ListShowsEveryEffectWithItsFields) {
    const Result r = Fx("list");
    ASSERT_EQ(0, r.status);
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
    EXPECT_EQ(std::min(cells, 4) * (48 + 8) + 8, sheet.width);
    EXPECT_GT(sheet.height, ((cells + 3) / 4) * 27);
}

}  // namespace
}  // namespace tessaro::fx
