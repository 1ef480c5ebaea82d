#pragma once

#include <cstdint>

// Placement of the picture in space. Every pair holds the value for the whole frame and field 2
// (element 0) and the value for field 1 (element 1). The neutral placement, the picture filling
// the target, is rotations 0, shifts 0, distance 1, scales 1, perspective 0; an all-zero record
// puts the picture at the eye.
struct PerspectiveParams {
    std::int32_t iReserved0[6];
    double dblRotX[2];         // about the X axis, 1000 × radians
    double dblRotY[2];         // about the Y axis, 1000 × radians
    double dblRotZ[2];         // about the viewing axis, radians
    double dblPosX[2];         // horizontal shift, 300 = one unit of the picture's half-height
    double dblPosY[2];         // vertical shift, same unit
    double dblDistance[2];     // viewing distance in units of 3
    double dblScaleX[2];
    double dblScaleY[2];
    double dblPerspective[2];  // widens the field of view by 50 degrees per unit
    std::int32_t iReserved1[40];
};

static_assert(sizeof(PerspectiveParams) == 24 + 9 * 16 + 160, "PerspectiveParams layout");
