#pragma once

struct DenoiseParams {
    float fAmount;      // strength, percent: 0 gives the source, 100 the filtered picture
    double dblCurTime;  // not used
};
static_assert(sizeof(DenoiseParams) == 16, "DenoiseParams keeps the host's layout");
