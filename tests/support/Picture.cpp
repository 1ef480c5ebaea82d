/*
 * Ties a record to a picture's own pixel vector, and makes and compares flat vectors of 4 bytes
 * per pixel, row after row without padding. The patterns other than Random go through Expected,
 * which calls back once for each pixel. FieldHalf cuts one side out of a side-by-side picture, and
 * PerField joins both sides again after passing each through a callback. The comparisons return
 * gtest results, so a failing pixel is reported with its position and values.
 */
#include "tests/support/Picture.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>

namespace tessaro::test {

Picture::Picture(int w, int h, int interlaced)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {
    rec.fAspectX = 16.0f;
    rec.fAspectY = 9.0f;
    rec.iMemMode = 10;
    rec.iWidth = w;
    rec.iHeight = h;
    rec.isInterlaced = interlaced;
    rec.pPixels = pixels.data();
    rec.iCpuSize = static_cast<std::int32_t>(pixels.size());
    rec.isReadBack = 1;
    rec.iUploadedVersion = -1;
}

// Going from version 4 to 5 sets iCpuVersion to 5 and iUploadedVersion to 4, so the upload is one
// behind the memory.
void Picture::Touch() {
    ++rec.iVersion;
    rec.iCpuVersion = rec.iVersion;
    rec.iUploadedVersion = rec.iVersion - 1;
}

void Picture::Fill(const Pixels& data) {
    pixels = data;
    // The assignment may reallocate the vector, so the record's pointer and size are taken again;
    // width and height stay, so data must have the same dimensions.
    rec.pPixels = pixels.data();
    rec.iCpuSize = static_cast<std::int32_t>(pixels.size());
    Touch();
}

void MakeDestination(Picture* p, int readBack) { p->rec.isReadBack = readBack; }

Pixels Gradient(int width, int height) {
    return Expected(width, height, [&](int x, int y, std::uint8_t* o) {
        // Spans 0 to 255 with integer division: x 3 of width 5 gives 3 * 255 / 4 = 191. A width of
        // 1 divides by 1 instead of 0.
        o[0] = static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
        o[1] = static_cast<std::uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
        o[2] = static_cast<std::uint8_t>((x * 37 + y * 91) % 256);
        // The remainder is at most 127, so alpha stays between 128 and 255.
        o[3] = static_cast<std::uint8_t>(255 - (x * 13 + y * 7) % 128);
    });
}

Pixels Random(int width, int height, unsigned seed) {
    // The standard fixes this generator's sequence, so a seed gives the same bytes on every
    // platform.
    std::mt19937 gen(seed);
    Pixels p(static_cast<std::size_t>(width) * height * 4);
    for (auto& b : p) b = static_cast<std::uint8_t>(gen() & 0xFF);
    return p;
}

Pixels Uniform(int width, int height, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return Expected(width, height, [&](int, int, std::uint8_t* o) {
        o[0] = b0;
        o[1] = b1;
        o[2] = b2;
        o[3] = b3;
    });
}

Pixels Rows(int width, int height) {
    return Expected(width, height, [](int, int y, std::uint8_t* o) {
        o[0] = o[1] = o[2] = y % 2 == 0 ? 255 : 0;
        o[3] = 255;
    });
}

::testing::AssertionResult RowsStayApart(const Pixels& got, int width, int height, int difference) {
    // Stops one row early because each row is compared with the one below; a single row passes.
    for (int y = 0; y + 1 < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int here = got[(static_cast<std::size_t>(y) * width + x) * 4 + c];
                const int next = got[(static_cast<std::size_t>(y + 1) * width + x) * 4 + c];
                // The sign flips on odd rows, so the lighter row is expected first: 204 over 51
                // gives 153, and so does 51 over 204.
                if ((y % 2 == 0 ? here - next : next - here) < difference) {
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") byte " << c << ": "
                                                         << here << " against " << next << " below";
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

Pixels Expected(int width, int height, const std::function<void(int, int, std::uint8_t*)>& f) {
    Pixels p(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) f(x, y, p.data() + (static_cast<std::size_t>(y) * width + x) * 4);
    }
    return p;
}

Pixels FieldHalf(const Pixels& layout, int w2, int h, int field) {
    const int w = w2 / 2;
    Pixels half(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // For w2 8, field 1 and row 2 the copy starts at pixel 2 * 8 + 4 = 20, byte 80.
        std::copy_n(layout.begin() + (static_cast<std::ptrdiff_t>(y) * w2 + field * w) * 4, w * 4,
                    half.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
    }
    return half;
}

Pixels PerField(const Pixels& layout, int w2, int h,
                const std::function<Pixels(const Pixels& half, int w, int h, int field)>& frame) {
    const int w = w2 / 2;
    Pixels out(layout.size());
    for (int f = 0; f < 2; ++f) {
        // The callback must return at least w * h * 4 bytes, as the copy below reads that many
        // unchecked.
        const Pixels got = frame(FieldHalf(layout, w2, h, f), w, h, f);
        for (int y = 0; y < h; ++y) {
            std::copy_n(got.begin() + static_cast<std::ptrdiff_t>(y) * w * 4, w * 4,
                        out.begin() + (static_cast<std::ptrdiff_t>(y) * w2 + f * w) * 4);
        }
    }
    return out;
}

Pixels SwapRB(const Pixels& p) {
    Pixels q = p;
    for (std::size_t i = 0; i + 3 < q.size(); i += 4) std::swap(q[i], q[i + 2]);
    return q;
}

::testing::AssertionResult PixelsNear(const Pixels& got, const Pixels& want, int width, int tolerance) {
    if (got.size() != want.size()) {
        return ::testing::AssertionFailure() << "sizes differ: " << got.size() << " vs " << want.size();
    }
    for (std::size_t i = 0; i < got.size(); i += 4) {
        for (std::size_t c = 0; c < 4; ++c) {
            // Widened to int so that the difference can be negative; a difference equal to the
            // tolerance passes.
            if (std::abs(int{got[i + c]} - int{want[i + c]}) > tolerance) {
                // At width 32, byte index 140 is pixel 35, reported as (3, 1).
                const std::size_t px = i / 4;
                std::ostringstream s;
                s << "pixel (" << px % static_cast<std::size_t>(width) << ", "
                  << px / static_cast<std::size_t>(width) << ") byte " << c << ": got (";
                for (std::size_t k = 0; k < 4; ++k) s << int{got[i + k]} << (k < 3 ? "," : ")");
                s << " want (";
                for (std::size_t k = 0; k < 4; ++k) s << int{want[i + k]} << (k < 3 ? "," : ")");
                return ::testing::AssertionFailure() << s.str();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tessaro::test
