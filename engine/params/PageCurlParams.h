#pragma once

#include <cstdint>

// A page rolled up around a cylinder. Every pair holds one value per field pass (element 0 for a
// frame). The light colour is in the pixels' byte order.
struct PageCurlParams {
    std::int32_t iReserved0[4];
    std::int32_t iShadow;  // shadow strength, percent
    std::int32_t iReserved1[2];
    float fLightColR;
    float fLightColG;
    float fLightColB;
    std::int32_t iReserved2[2];
    double dblProgress[2];  // 0 flat page, 1 rolled up completely
    double dblRadius[2];    // the cylinder's radius is 0.25 × this, in half-heights of the page
    double dblAngle[2];     // direction of the curl axis, hundredths of a radian
    double dblScaleX[2];    // 1 fills the target
    double dblScaleY[2];
    std::int32_t iReserved3[4];
};

static_assert(sizeof(PageCurlParams) == 144, "PageCurlParams layout");
