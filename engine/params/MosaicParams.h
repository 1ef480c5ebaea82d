#pragma once

struct MosaicParams {
    float fMinVal;  // 3 * fMinVal + 5 cells down the picture
    float fMaxVal;  // no effect
};

static_assert(sizeof(MosaicParams) == 2 * 4, "MosaicParams is 2 32-bit fields");
