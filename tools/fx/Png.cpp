#include "tools/fx/Png.h"

#include "tools/fx/Error.h"
#include "tools/fx/OutputFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tessaro::fx {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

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
    if (info.width < 1 || info.height < 1 || info.width > kMaxSide || info.height > kMaxSide) {
        throw BadInput(path + ": " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                       " is not a usable size (1 to " + std::to_string(kMaxSide) + " per side)");
    }
    info.format = PNG_FORMAT_RGBA;
    // 16-bit files without colour-space chunks are taken as sRGB, as viewers show them.
    info.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    Image image(static_cast<int>(info.width), static_cast<int>(info.height));
    if (!png_image_finish_read(&info, nullptr, image.pixels.data(), 0, nullptr)) {
        throw BadInput(path + ": corrupt PNG (" + info.message + ")");
    }
    return image;
}

void WritePng(const std::string& path, const Image& image) {
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    info.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&info, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) {
        throw Error(kExitFailed, path + ": PNG encoding failed (" + info.message + ")");
    }
    std::vector<unsigned char> bytes(size);
    if (!png_image_write_to_memory(&info, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
        throw Error(kExitFailed, path + ": PNG encoding failed (" + info.message + ")");
    }
    OutputFile out(path);
    if (!WriteAll(out.Fd(), bytes.data(), size)) throw Error(kExitFailed, path + ": " + std::strerror(errno));
    out.Commit();
}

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
