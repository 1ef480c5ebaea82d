/*
 * Reads and writes pictures through libpng's simplified interface as 8-bit RGBA, whatever layout
 * the source file has. Both directions use a stdio stream; writing puts it on top of an
 * OutputFile, so the order encode, close, commit must hold for a regular file to be replaced only
 * by a complete one. SwapRedBlue converts between this layout and BGRA.
 */
#include "tools/fx/Png.h"

#include "tools/fx/Error.h"
#include "tools/fx/OutputFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaro::fx {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Frees what libpng attached to the structure, not the structure itself, and does nothing if that
// is already gone, so it suits both early throws and a finished read.
struct ImageFree {
    void operator()(png_image* image) const { png_image_free(image); }
};

}  // namespace

Image ReadPng(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw BadInput(path + ": " + std::strerror(errno));
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    const std::unique_ptr<png_image, ImageFree> guard(&info);
    if (!png_image_begin_read_from_stdio(&info, file.get())) {
        throw BadInput(path + ": not a readable PNG (" + info.message + ")");
    }
    // The size comes from the file's header, so it is checked before a buffer is allocated from
    // it.
    if (info.width < 1 || info.height < 1 || info.width > kMaxSide || info.height > kMaxSide) {
        throw BadInput(path + ": " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                       " is not a usable size (1 to " + std::to_string(kMaxSide) + " per side)");
    }
    // Set after the header is read, because that step stores the file's own format here; finishing
    // the read then converts to RGBA.
    info.format = PNG_FORMAT_RGBA;
    // 16-bit files without colour-space chunks are taken as sRGB, as viewers show them.
    info.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    Image image(static_cast<int>(info.width), static_cast<int>(info.height));
    if (!png_image_finish_read(&info, nullptr, image.pixels.data(), 0, nullptr)) {
        throw BadInput(path + ": corrupt PNG (" + info.message + ")");
    }
    return image;
}

bool IsPngFile(const std::string& path) {
    struct stat st {};
    // Checked before opening, so that a FIFO is neither waited on nor drained of its first bytes.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    unsigned char signature[8];
    return file && std::fread(signature, 1, sizeof signature, file.get()) == sizeof signature &&
           png_sig_cmp(signature, 0, sizeof signature) == 0;
}

void WritePng(const std::string& path, const Image& image) {
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    info.format = PNG_FORMAT_RGBA;
    OutputFile out(path);
    // Encoded straight into the file: no second copy of the picture in memory.
    const int fd = dup(out.Fd());
    // Closing the stream closes only the duplicate; the original descriptor stays open for Commit.
    std::unique_ptr<std::FILE, FileCloser> file(fd >= 0 ? fdopen(fd, "wb") : nullptr);
    if (!file) {
        if (fd >= 0) close(fd);
        throw Error(kExitFailed, out.Name() + ": " + std::strerror(errno));
    }
    if (!png_image_write_to_stdio(&info, file.get(), 0, image.pixels.data(), 0, nullptr)) {
        // Saved first, as building the message may change errno. EPIPE means the reading end of a
        // pipe has gone.
        const int error = errno;
        throw Error(error == EPIPE ? kExitBadInput : kExitFailed,
                    out.Name() + ": PNG writing failed (" + info.message + ")");
    }
    // Buffered bytes may reach the file only now, so a full disk can show up here and must stop
    // the commit. The release keeps the stream from being closed twice.
    if (std::fclose(file.release()) != 0) throw Error(kExitFailed, out.Name() + ": " + std::strerror(errno));
    out.Commit();
}

// Bytes 10 20 30 40 (hex) become 30 20 10 40, and a second pass restores them. Each pixel is read
// whole before it is written, so `from` and `to` may be the same buffer, and memcpy accepts any
// alignment.
void SwapRedBlue(const std::uint8_t* from, std::uint8_t* to, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t p;
        std::memcpy(&p, from + 4 * i, 4);
        // Little-endian words: byte 0 is bits 0-7, byte 2 bits 16-23.
        p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        std::memcpy(to + 4 * i, &p, 4);
    }
}

void SwapRedBlue(std::uint8_t* pixels, std::size_t count) { SwapRedBlue(pixels, pixels, count); }

}  // namespace tessaro::fx
