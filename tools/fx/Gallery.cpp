/*
 * Lays out the sheet on the CPU around results rendered by the engine. The picture is reduced
 * once; that thumbnail fills the first cell, is the main source of each effect and sets the size
 * of each result, while a mirrored copy and a ramp serve as further sources. Each effect runs
 * through a one-step Chain of its own, so an Error costs only its cell and adds a line to the
 * failures. The chain is fed BGRA, but its result is placed as RGBA like the sheet.
 */
#include "tools/fx/Gallery.h"

#include "tools/fx/Chain.h"
#include "tools/fx/Error.h"
#include "tools/fx/Font.h"

#include <algorithm>
#include <cmath>

namespace tessaro::fx {
namespace {

constexpr int kPad = 8;
const Rgba kBackground{40, 40, 44, 255};
const Rgba kLabel{230, 230, 230, 255};
const Rgba kFailed{120, 30, 30, 255};

// Pictures for the second and third sources: the picture mirrored left to right, and a grey ramp
// from left to right in the colour channels and in alpha (a usable matte). Both BGRA.
Image Mirrored(const Image& bgra) {
    Image out(bgra.width, bgra.height);
    for (int y = 0; y < bgra.height; ++y) {
        for (int x = 0; x < bgra.width; ++x) std::copy_n(bgra.At(bgra.width - 1 - x, y), 4, out.At(x, y));
    }
    return out;
}

Image GreyRamp(int width, int height) {
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A width of 5 gives 0, 63, 127, 191 and 255. A single column would divide by zero, so
            // it is simply 255.
            const auto g = static_cast<std::uint8_t>(width > 1 ? x * 255 / (width - 1) : 255);
            std::uint8_t* p = out.At(x, y);
            p[0] = p[1] = p[2] = p[3] = g;
        }
    }
    return out;
}

// Draws an RGBA picture over a checkerboard, so transparent results show as such.
void Place(Image& sheet, const Image& rgba, int left, int top) {
    for (int y = 0; y < rgba.height; ++y) {
        for (int x = 0; x < rgba.width; ++x) {
            const std::uint8_t* s = rgba.At(x, y);
            const double a = s[3] / 255.0;
            // Squares of 8 pixels counted from the picture's own corner: (8, 0) gives 1 + 0, odd,
            // so 200; (8, 8) gives 2, even, so 150.
            const double under = ((x / 8 + y / 8) % 2) ? 200 : 150;
            std::uint8_t* d = sheet.At(left + x, top + y);
            // Colour is not premultiplied by alpha here: a value of 200 with alpha 128 over 150
            // gives about 100.4 + 74.7, rounded to 175.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(std::lround(s[c] * a + under * (1 - a)));
            d[3] = 255;
        }
    }
}

// Does no clipping, so the rectangle must lie within the sheet.
void Fill(Image& sheet, int left, int top, int width, int height, Rgba colour) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) std::copy(colour.begin(), colour.end(), sheet.At(x, y));
    }
}

}  // namespace

Image Thumbnail(const Image& picture, int side) {
    const int longest = std::max(picture.width, picture.height);
    if (longest <= side) return picture;
    const double f = static_cast<double>(side) / longest;
    // The minimum of 1 keeps very flat pictures alive: 1000 x 1 at side 256 would otherwise round
    // to a height of 0.
    const int w = std::max(1, static_cast<int>(std::lround(picture.width * f)));
    const int h = std::max(1, static_cast<int>(std::lround(picture.height * f)));
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        const int y0 = y * picture.height / h, y1 = std::max(y0 + 1, (y + 1) * picture.height / h);
        for (int x = 0; x < w; ++x) {
            // Each box starts where the one before ended, so every source pixel counts once. From
            // 1000 columns to 256, column 0 averages 0 to 2 and column 1 averages 3 to 6.
            const int x0 = x * picture.width / w, x1 = std::max(x0 + 1, (x + 1) * picture.width / w);
            double sum[4] = {};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    for (int c = 0; c < 4; ++c) sum[c] += picture.At(sx, sy)[c];
                }
            }
            const double n = static_cast<double>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c) out.At(x, y)[c] = static_cast<std::uint8_t>(std::lround(sum[c] / n));
        }
    }
    return out;
}

Gallery MakeGallery(Gpu& gpu, const Image& picture, const GalleryOptions& options) {
    const Image thumb = Thumbnail(picture, options.cell);
    Image bgra = thumb;
    SwapRedBlue(bgra.pixels.data(), bgra.pixels.size() / 4);
    const Image second = Mirrored(bgra);
    const Image third = GreyRamp(thumb.width, thumb.height);

    const auto effects = Effects();
    const int cells = static_cast<int>(effects.size()) + 1;
    // At least 1 because it is a divisor below, and at most the number of cells so that no column
    // stays empty.
    const int columns = std::clamp(options.columns, 1, cells);
    // Rounds up: 14 cells in 6 columns give (14 + 5) / 6 = 3 rows.
    const int rows = (cells + columns - 1) / columns;
    const int scale = thumb.width >= 160 ? 2 : 1;
    // A cell includes the padding on its right and below, and the sheet adds one more strip at the
    // left and top. A 256 x 192 thumbnail makes cells of 264 x 222, so 6 columns are 6 * 264 + 8 =
    // 1592 pixels wide.
    const int cellW = thumb.width + kPad, cellH = thumb.height + TextHeight(scale) + 2 * kPad;
    Gallery g;
    g.sheet = Image(columns * cellW + kPad, rows * cellH + kPad);
    Fill(g.sheet, 0, 0, g.sheet.width, g.sheet.height, kBackground);

    Image result(thumb.width, thumb.height);
    for (int i = 0; i < cells; ++i) {
        const int left = kPad + (i % columns) * cellW, top = kPad + (i / columns) * cellH;
        std::string label = "original";
        if (i == 0) {
            Place(g.sheet, thumb, left, top);
        } else {
            const Effect& e = *effects[static_cast<std::size_t>(i - 1)];
            label = e.name;
            try {
                Step step;
                step.effect = &e;
                // The gallery settings below replace single fields; the others keep their neutral
                // values.
                step.record = NeutralRecord(e);
                for (const Setting& s : e.gallery) {
                    const Field* f = FindField(e, s.field);
                    // Thrown inside the try, so a wrong name in the effect table marks this cell
                    // as failed and the rest of the sheet is still made.
                    if (!f) throw Error(kExitFailed, "gallery setting names no field " + std::string(s.field));
                    SetField(*f, s.value, step.record.data());
                }
                // The count includes the main picture: an effect with 2 sources gets only the
                // mirrored copy, one with 3 gets the ramp as well.
                if (e.sources > 1) step.extra[0] = second;
                if (e.sources > 2) step.extra[1] = third;
                Program program;
                program.steps.push_back(std::move(step));
                program.width = thumb.width;
                program.height = thumb.height;
                Chain chain(gpu.Engine(), program);
                chain.Run(bgra.pixels.data(), result.pixels.data());
                Place(g.sheet, result, left, top);
            } catch (const Error& error) {
                // Only Error is handled here; other exceptions end the whole gallery.
                Fill(g.sheet, left, top, thumb.width, thumb.height, kFailed);
                g.failures.push_back(std::string(e.name) + ": " + error.what());
                label += " (failed)";
            }
        }
        // Clipped at the thumbnail's right edge so that a long name does not run into the next
        // cell.
        DrawText(g.sheet, left, top + thumb.height + kPad / 2, label, scale, kLabel, left + thumb.width);
    }
    return g;
}

}  // namespace tessaro::fx
