#pragma once

struct MosaicParams {
    float fMinVal;  // 3 * fMinVal + 5 cells down the picture
    float fMaxVal;  // no effect
};
