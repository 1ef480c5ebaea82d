// Pixel memory with the record a host would fill in for it, pattern makers and comparisons.
#pragma once

#include "engine/TessaroEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace tessaro::test {

using Pixels = std::vector<std::uint8_t>;

struct Picture {
    Picture(int width, int height, int interlaced = 0);
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Marks new content the way a host does: a new version that the memory copy carries.
    void Touch();
    void Fill(const Pixels& data);
    std::uint8_t* At(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }

    int width;
    int height;
    Pixels pixels;
    GpuCpuBuffer rec{};
};

// A destination the engine leaves on the GPU (isReadBack 0) or reads back (1).
void MakeDestination(Picture* p, int readBack);

// Patterns, 4 bytes per pixel.
Pixels Gradient(int width, int height);
Pixels Random(int width, int height, unsigned seed);
Pixels Uniform(int width, int height, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
// Opaque rows, white and black in turn (row 0 white): a filter that blurs across the rows on a
// horizontal shrink turns them grey.
Pixels Rows(int width, int height);
// Whether each row of a picture made from Rows() is lighter (even rows) or darker (odd rows) than
// the next by at least `difference` in every byte but alpha. Anisotropic filters may spread a
// little across the rows (llvmpipe's moves a fifth of each row into its neighbours); a level that
// averages the rows leaves them the same grey.
::testing::AssertionResult RowsStayApart(const Pixels& got, int width, int height, int difference = 40);

// Builds the expected picture from a function of (x, y) giving 4 bytes.
Pixels Expected(int width, int height, const std::function<void(int x, int y, std::uint8_t* out)>& f);

// One field's half (field 0 left, 1 right) of a picture in the field layout, 2w x h.
Pixels FieldHalf(const Pixels& layout, int w2, int h, int field);
// The field layout drawn as each field would be as a frame of its own: `frame` maps field f's
// w x h half to its expected w x h result.
Pixels PerField(const Pixels& layout, int w2, int h,
                const std::function<Pixels(const Pixels& half, int w, int h, int field)>& frame);

// Swaps bytes 0 and 2 of every pixel, as the record read-back does.
Pixels SwapRB(const Pixels& p);

// Within `tolerance` in every byte; reports the first pixel that differs with both values.
::testing::AssertionResult PixelsNear(const Pixels& got, const Pixels& want, int width,
                                      int tolerance = 1);

inline std::uint8_t ToByte(float v) {
    v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace tessaro::test
