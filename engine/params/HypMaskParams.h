#pragma once

// A threshold matte from the mask's alpha: a level swept by the progress, opaque above it, with
// a soft band.
struct HypMaskParams {
    float fProgress;   // percent, 0..100; above 100 counts as 100
    float fSoft;       // band half-width fSoft / 125 in mask units; taps widen up to 64
    float isReverse;   // nonzero: the level runs from 1 down to 0
    float isInverted;  // nonzero: the matte is inverted
};
