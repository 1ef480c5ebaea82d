#pragma once

#include <cstdint>

struct LutParams {
    std::int32_t iReserved1;
    float ztype;  // N, entries per axis of the N x N x N table; below 1 the picture passes unchanged
};
