// Where the pointer fields, the field after each, and every double of the exported records lie on
// 32-bit x86 and on x64: checked by each compiler that builds a test program, mingw's for the
// library's own tests and clang-cl for the MSVC-ABI host, on both targets (and by the Linux build,
// whose x86-64 layout is x64's). A host that packs the records differently, or a field that moves,
// stops the build here. C++14 and nothing of the standard library beyond offsetof.
#pragma once

#include <cstddef>

#include "engine/TessaroEngine.h"

#if defined(_WIN64) || defined(__x86_64__)
#  define TESSARO_AT(x86, x64) (x64)
#elif defined(_WIN32)
#  define TESSARO_AT(x86, x64) (x86)
#endif

#if defined(TESSARO_AT)
#  define TESSARO_OFFSET(record, field, x86, x64)                         \
      static_assert(offsetof(record, field) == TESSARO_AT(x86, x64),     \
                    #record "::" #field " must lie at " #x86 " on x86, " #x64 " on x64")
// Doubles lie at 8-byte offsets on both targets, and no record that has one has a pointer.
#  define TESSARO_DOUBLE(record, field, at) TESSARO_OFFSET(record, field, at, at)

TESSARO_OFFSET(GpuCpuBuffer, pOwner, 13 * 4, 13 * 4 + 4);
TESSARO_OFFSET(GpuCpuBuffer, iGpuVersion, 13 * 4 + 4, 13 * 4 + 4 + 8);
TESSARO_OFFSET(GpuCpuBuffer, pPixels, 26 * 4, 25 * 4 + 4 + 8);
TESSARO_OFFSET(GpuCpuBuffer, iCpuVersion, 27 * 4, 25 * 4 + 4 + 2 * 8);
TESSARO_OFFSET(MixLayersData, pLayerBuffer, 4 * 4, 4 * 4);
TESSARO_OFFSET(MixLayersData, iReserved6, 5 * 4, 4 * 4 + 8);
TESSARO_OFFSET(MixLayersData, pMainBuffer, 6 * 4, 5 * 4 + 4 + 8);
TESSARO_OFFSET(MixLayersData, pMultiViewBuffer, 7 * 4, 5 * 4 + 4 + 2 * 8);
TESSARO_OFFSET(MixLayersData, iReserved9, 8 * 4, 5 * 4 + 4 + 3 * 8);

TESSARO_DOUBLE(ActBackParams, curTime, 8);
TESSARO_DOUBLE(ActBackParams, curTimeField2, 16);
TESSARO_DOUBLE(DebandParams, dblCurTime, 8);
TESSARO_DOUBLE(DenoiseParams, dblCurTime, 8);
TESSARO_DOUBLE(FishEyeParams, dblTime, 8);
TESSARO_DOUBLE(GeomParams, dblProgress, 48);
TESSARO_DOUBLE(InstagramParams, dblCurTime, 8);
TESSARO_DOUBLE(InstagramParams, dblReserved, 16);
TESSARO_DOUBLE(PageCurlParams, dblProgress, 48);
TESSARO_DOUBLE(PageCurlParams, dblRadius, 64);
TESSARO_DOUBLE(PageCurlParams, dblAngle, 80);
TESSARO_DOUBLE(PageCurlParams, dblScaleX, 96);
TESSARO_DOUBLE(PageCurlParams, dblScaleY, 112);
TESSARO_DOUBLE(PerspectiveParams, dblRotX, 24);
TESSARO_DOUBLE(PerspectiveParams, dblRotY, 40);
TESSARO_DOUBLE(PerspectiveParams, dblRotZ, 56);
TESSARO_DOUBLE(PerspectiveParams, dblPosX, 72);
TESSARO_DOUBLE(PerspectiveParams, dblPosY, 88);
TESSARO_DOUBLE(PerspectiveParams, dblDistance, 104);
TESSARO_DOUBLE(PerspectiveParams, dblScaleX, 120);
TESSARO_DOUBLE(PerspectiveParams, dblScaleY, 136);
TESSARO_DOUBLE(PerspectiveParams, dblPerspective, 152);

#  undef TESSARO_DOUBLE
#  undef TESSARO_OFFSET
#  undef TESSARO_AT
#endif
