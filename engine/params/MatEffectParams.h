#pragma once

// A 3 x 3 kernel: row m0x weighs the next texture row, m1x the centre row, m2x the row before; in
// each row the weights go with the columns -1, 0, +1. The sum is divided by fDiv (0 counts as 1).
// The identity kernel is m11 = 1, fDiv = 1, all other weights 0.
struct MatEffectParams {
    float fReserved1;
    float fReserved2;
    float fReserved3;
    float fReserved4;
    float m00, m01, m02;
    float m10, m11, m12;
    float m20, m21, m22;
    float fDiv;
};
