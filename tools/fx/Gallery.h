// A contact sheet: the picture itself and every effect of the table applied to it with the
// effect's representative settings, each labelled with its name.
#pragma once

#include "tools/fx/Gpu.h"
#include "tools/fx/Png.h"

#include <string>
#include <vector>

namespace tessaro::fx {

struct GalleryOptions {
    int cell = 256;     // the longest side of each thumbnail, in pixels
    int columns = 6;
};

struct Gallery {
    Image sheet;                        // RGBA, opaque
    std::vector<std::string> failures;  // one line per effect that did not render
};

// `picture` is RGBA; it is scaled down (never up) to the cell size first.
Gallery MakeGallery(Gpu& gpu, const Image& picture, const GalleryOptions& options);

// A box-filtered copy whose longer side is at most `side`.
Image Thumbnail(const Image& picture, int side);

}  // namespace tessaro::fx
