#pragma once

#include <cstdint>

struct SwapXYParams {
    std::int32_t iSwapX;  // nonzero mirrors left and right
    std::int32_t iSwapY;  // nonzero mirrors top and bottom
};

static_assert(sizeof(SwapXYParams) == 2 * 4, "SwapXYParams is 2 32-bit fields");
