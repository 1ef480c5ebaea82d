#pragma once

#include <cstddef>
#include <cstdint>

struct ActBackParams {
    std::int32_t iType;    // look, 0 to 18; any other number draws look 0
    double curTime;        // milliseconds, for a frame and for the first field
    double curTimeField2;  // milliseconds, for the second field
};

static_assert(offsetof(ActBackParams, curTime) == 8 && sizeof(ActBackParams) == 24,
              "the doubles are 8-byte aligned on every target");
