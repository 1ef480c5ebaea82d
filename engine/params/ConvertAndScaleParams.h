#pragma once

#include <cstdint>

// Crop and destination rectangle apply only when iDstWidth and iDstHeight are both above 0.
struct ConvertAndScaleParams {
    std::int32_t iconvFlags;  // YUV conversion; GPU_ConvertAndScale writes it from iFourCC
    std::int32_t iYuy2;       // vertical flip of the crop; GPU_ConvertAndScale writes it from iFourCC
    std::int32_t iSrcWidth;   // pixels, the reference of the horizontal crop
    std::int32_t iSrcHeight;  // lines, the reference of the vertical crop
    std::int32_t iReserved5;
    std::int32_t iCropX0;     // pixels
    std::int32_t iCropX1;
    std::int32_t iCropY0;     // lines
    std::int32_t iCropY1;
    std::int32_t isEvenRows;  // nonzero: the crop lines are rounded down to even values
    std::uint32_t iFourCC;    // "UYVY", "YUY2", "YVYU": 4:2:2 planes; anything else: 4-byte pixels
    std::int32_t isToClearAlpha;  // nonzero: output alpha 1
    std::int32_t iDstWidth;
    std::int32_t iDstHeight;
    std::int32_t iReserved15[3];
    std::int32_t iDstX0;      // destination rectangle in target pixels
    std::int32_t iDstX1;
    std::int32_t iDstY0;      // bottom row (GL window coordinates: row 0 is the first memory row)
    std::int32_t iDstY1;      // top
    std::int32_t iReserved22[4];
    std::int32_t iDeinterlaceOnField;  // 0 fields kept, 1 frame from field 1, 2 frame from field 2
    std::int32_t iReserved27;
};

static_assert(sizeof(ConvertAndScaleParams) == 27 * 4, "27 32-bit fields");
