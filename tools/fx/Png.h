// PNG files and pictures in memory: 4 bytes per pixel, rows packed, first row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessaro::fx {

// The largest side the tool accepts from a file or a stream before asking the GPU; the GPU's own
// texture limit is checked once the engine runs.
constexpr int kMaxSide = 16384;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // 4 bytes per pixel

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    std::uint8_t* At(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* At(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// Any PNG libpng reads (grey, palette, 16-bit, with or without alpha), converted to 8-bit RGBA.
// Throws BadInput for a missing, unreadable, corrupt or oversized file.
Image ReadPng(const std::string& path);

// True for a regular file that begins with the PNG signature. Anything else (a FIFO, a pipe) is
// not opened, so that a stream keeps its first bytes.
bool IsPngFile(const std::string& path);

// Writes an RGBA PNG to `path`, which appears only once complete.
void WritePng(const std::string& path, const Image& image);

// Trades bytes 0 and 2 of every 4-byte pixel: RGBA <-> BGRA.
void SwapRedBlue(std::uint8_t* pixels, std::size_t count);
void SwapRedBlue(const std::uint8_t* from, std::uint8_t* to, std::size_t count);

}  // namespace tessaro::fx
