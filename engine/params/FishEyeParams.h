#pragma once

#include <cstddef>
#include <cstdint>

// fAmount 39 leaves the picture unchanged; above it a barrel (fish-eye) lens that keeps the corners,
// below it a pincushion that keeps the edge midpoints. Amounts from 103.9 up draw the lens of
// 103.9: at 104 the lens formula's tangent reaches a quarter turn.
struct FishEyeParams {
    float fAmount;
    std::int32_t iReserved;
    double dblTime;  // passed on to the shader; the picture does not depend on it
};

static_assert(sizeof(FishEyeParams) == 16 && offsetof(FishEyeParams, dblTime) == 8,
              "FishEyeParams: amount, 4 reserved bytes, time");
