#pragma once

#include <cstdint>

struct SwapXYParams {
    std::int32_t iSwapX;  // nonzero mirrors left and right
    std::int32_t iSwapY;  // nonzero mirrors top and bottom
};
