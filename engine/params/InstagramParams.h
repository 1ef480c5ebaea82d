#pragma once

#include <cstdint>

// One of 33 fixed looks; any other number leaves the picture unchanged (alpha becomes opaque).
struct InstagramParams {
    std::int32_t iType;  // look 0 to 32
    double dblCurTime;   // frame time; no look depends on it
    double dblReserved;
};
static_assert(sizeof(InstagramParams) == 24, "InstagramParams keeps the host's layout");
