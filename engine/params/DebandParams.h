#pragma once

struct DebandParams {
    float fAmount;      // dither amplitude in 8-bit steps, truncated to a whole number
    double dblCurTime;  // frame time; moves the dither pattern
};
static_assert(sizeof(DebandParams) == 16, "DebandParams keeps the host's layout");
