// Picture records shared with the host. Every field is 32 bits wide on the 32-bit Windows target;
// on 64-bit targets the two pointers are 8 bytes and the field order stays.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#  include <windef.h>  // HINSTANCE and tagRECT, as every Windows host already has them
#else
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
struct tagRECT {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};
#endif

// iMemMode values that make the GPU copy win when both copies are current.
enum { kMemModeGpuPreferred = 11, kMemModeGpuPreferred2 = 12 };

struct GpuCpuBuffer {
    std::int32_t iMemMode;
    std::int32_t iVersion;
    std::int32_t iWidth;
    std::int32_t iHeight;
    float fAspectX;
    float fAspectY;
    std::int32_t isInterlaced;
    std::int32_t iTag;
    std::int32_t iGpuTag;
    std::int32_t iGpuWidth;
    std::int32_t iGpuHeight;
    std::int32_t iReserved12;
    std::int32_t iGpuFieldMode;
    void* pOwner;  // effect instance whose render target holds the GPU copy
    std::int32_t iGpuVersion;
    std::int32_t iTexWidth;
    std::int32_t iTexHeight;
    std::int32_t iTexFieldMode;
    std::int32_t iReserved19;
    std::int32_t iUploadedVersion;
    std::int32_t iReserved21[3];
    std::int32_t iCpuFieldMode;
    std::int32_t iCpuSize;  // bytes at pPixels
    std::int32_t iReserved26;
    unsigned char* pPixels;
    std::int32_t iCpuVersion;
    std::int32_t isReadBack;
};

// Only iWidth and iHeight are read.
struct tagPicProps {
    std::int32_t iFormat;
    std::int32_t iWidth;
    std::int32_t iHeight;
    std::int32_t iReserved[5];
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(GpuCpuBuffer) == 116, "GpuCpuBuffer is 29 32-bit fields");
#endif
