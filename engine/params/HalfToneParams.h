#pragma once

// Two screens: fields 1-3 for frames and the second field, fields 4-6 for the first field.
struct HalfToneParams {
    float iAngle;      // screen angle, degrees
    float iDotSize;    // the pattern period grows with iDotSize + 1
    float iThreshold;  // 0 <= value < 1; 0 gives the plain luma picture
    float iAngleField1;
    float iDotSizeField1;
    float iThresholdField1;
};
