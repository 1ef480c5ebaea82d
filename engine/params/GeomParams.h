#pragma once

#include <cstddef>
#include <cstdint>

// A transition record of which the copy reads only the progress; the picture does not depend on it.
struct GeomParams {
    std::int32_t iReserved1[12];
    double dblProgress;  // passed on to the shader, 0 to 1
    std::int32_t iReserved2[16];
};

static_assert(sizeof(GeomParams) == 120 && offsetof(GeomParams, dblProgress) == 48,
              "GeomParams: 48 reserved bytes, the progress, 64 reserved bytes");
