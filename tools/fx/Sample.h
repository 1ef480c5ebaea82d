// The project's own test picture: hues, a soft disc, fine checks, a grey ramp and colour bars, so
// every kind of effect has something to show on it.
#pragma once

#include "tools/fx/Png.h"

namespace tessaro::fx {

// RGBA, opaque.
Image MakeSample(int width, int height);

}  // namespace tessaro::fx
