#pragma once

#include <cstdint>

// Colours are packed like a COLORREF: bits 0-7 red, 8-15 green, 16-23 blue, 24-31 unused.
struct ChromaKeyParams {
    std::int32_t valKeyColor;
    std::int32_t valKeyWeights;  // blue byte weighs hue, green saturation, red value; 255 = ignore
    std::int32_t iMinS;          // distance reduction, percent
    std::int32_t iMinA;          // alpha floor, percent
    std::int32_t iRange;         // blur width of the edge pass
    std::int32_t iReserved6;
    std::int32_t iChroma;        // edge chroma, percent change
    std::int32_t iLevelY;        // edge luma offset, 1/1024 of full scale
    std::int32_t iLevelA;        // edge alpha gain, percent change
    std::int32_t iReserved10;
    std::int32_t iReserved11;
    std::int32_t iSigma;         // key softness, tenths
    std::int32_t isSpillSuppress;  // nonzero runs the edge pass
    std::int32_t iReserved14;
    std::int32_t iInvert;        // nonzero inverts the key alpha
};
