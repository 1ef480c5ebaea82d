#pragma once

// A pen drawing: up to four families of diagonal hatch lines by brightness, tinted by the pixel's
// hue, with the edges darkened. A new instance holds 10.0 and 1.0.
struct CrosshParams {
    float iCrosshDens;  // spacing of the lines in pixels along x + y or x - y; up to 1e-6 every pixel is on every line
    float iLineSize;    // thickness of a line, in the same units
};
