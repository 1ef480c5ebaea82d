#pragma once

struct SetAlphaParams {
    float fAlphaValField2;  // alpha factor of the second field
    float fAlphaVal;        // alpha factor of a frame and of the first field
};

static_assert(sizeof(SetAlphaParams) == 2 * 4, "SetAlphaParams is 2 32-bit fields");
