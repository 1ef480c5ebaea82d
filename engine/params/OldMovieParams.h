#pragma once

#include <cstdint>

// Each defect has a switch (any nonzero byte is on) and an integer strength; a switched-off defect
// is absent. The defects are pseudo-random functions of fTime quantised to 5 * iFrequencyAmount / 100
// steps per second, so equal steps give equal frames.
struct OldMovieParams {
    std::uint8_t isJitter;
    std::int32_t iJitterAmount;     // shake, 1/20000 of the picture per unit
    std::int32_t iReserved3;
    std::uint8_t isReserved4;
    std::uint8_t isRandFlick;
    std::int32_t iRandFlickAmount;  // brightness flicker, percent
    std::uint8_t isVignette;
    std::int32_t iVignetteAmount;   // darkening towards the edges, 1/350 per unit
    std::uint8_t isBlotches;
    std::int32_t iBlotchesAmount;   // percent
    std::int32_t iReserved11;
    std::int32_t iFrequencyAmount;  // defect rate, percent of 5 changes per second
    std::int32_t iReserved13;
    std::uint8_t isLineFlick;
    std::int32_t iLineFlickAmount;  // scratch lines, percent
    std::int32_t iReserved16;
    std::int32_t iReserved17;
    std::int32_t iReserved18;
    std::uint8_t isGrain;
    std::int32_t iGrainAmount;      // 1/300 per unit
    float fTime;                    // frame time, seconds
};
static_assert(sizeof(OldMovieParams) == 80, "OldMovieParams keeps the host's layout");
