#pragma once

struct SetAlphaParams {
    float fAlphaValField2;  // alpha factor of the second field
    float fAlphaVal;        // alpha factor of a frame and of the first field
};
