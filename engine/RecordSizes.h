// The exported records as a Windows host sees them, on 32-bit x86 and on x64. Fields keep their
// order on both: 32-bit fields take 4 bytes, a double 8 bytes at an 8-byte offset; pointers (and so
// the handle in CTessaroEngine) take 4 bytes on x86 and 8 on x64, where a pointer after an odd
// number of 32-bit fields starts after 4 bytes of padding. The public header ends with this table,
// so every compiler that builds a host checks it: mingw's and MSVC's must agree, and so must the
// packing a host compiles with. Nothing newer than C++14, MSVC's default standard. A new record
// gets its line here.
#pragma once

#include "engine/TessaroEngine.h"

#if defined(_WIN64)
#  define TESSARO_RECORD_SIZES(record, x86, x64) \
      static_assert(sizeof(record) == (x64), #record " must be " #x64 " bytes on 64-bit Windows")
#elif defined(_WIN32)
#  define TESSARO_RECORD_SIZES(record, x86, x64) \
      static_assert(sizeof(record) == (x86), #record " must be " #x86 " bytes on 32-bit Windows")
#endif

#if defined(TESSARO_RECORD_SIZES)
// Records with pointers: the size on x86, then on x64.
TESSARO_RECORD_SIZES(CTessaroEngine, 3 * 4, 3 * 8);  // allocated by the host: its three members
TESSARO_RECORD_SIZES(GpuCpuBuffer, 29 * 4, 27 * 4 + 4 + 2 * 8);  // x64: padding before pOwner
TESSARO_RECORD_SIZES(MixLayersData, 12 * 4, 9 * 4 + 4 + 3 * 8);  // x64: padding before pMainBuffer

// Records without pointers: one size on both.
#  define TESSARO_RECORD_SIZE(record, bytes) TESSARO_RECORD_SIZES(record, bytes, bytes)
TESSARO_RECORD_SIZE(tagPicProps, 8 * 4);
TESSARO_RECORD_SIZE(ActBackParams, 4 + 4 + 2 * 8);  // the doubles start at offset 8
TESSARO_RECORD_SIZE(AlphaWipeParams, 7 * 4);
TESSARO_RECORD_SIZE(BeautyParams, 3 * 4);
TESSARO_RECORD_SIZE(BlearParams, 7 * 4);
TESSARO_RECORD_SIZE(BlurParams, 5 * 4);
TESSARO_RECORD_SIZE(BokehParams, 2 * 4);
TESSARO_RECORD_SIZE(BorderCropParams, 4 * 4 + 4 + 6 * 4);  // the three colour bytes and one spare
TESSARO_RECORD_SIZE(BrightContrParams, 11 * 4);
TESSARO_RECORD_SIZE(ChromaKeyParams, 15 * 4);
TESSARO_RECORD_SIZE(ColorCorrectionParams, 5 * 4);
TESSARO_RECORD_SIZE(ColorTempParams, 4 * 4);
TESSARO_RECORD_SIZE(ConvertAndScaleParams, 27 * 4);
TESSARO_RECORD_SIZE(CrosshParams, 2 * 4);
TESSARO_RECORD_SIZE(DebandParams, 4 + 4 + 8);
TESSARO_RECORD_SIZE(DenoiseParams, 4 + 4 + 8);
TESSARO_RECORD_SIZE(FishEyeParams, 4 + 4 + 8);
TESSARO_RECORD_SIZE(GeomParams, 48 + 8 + 64);
TESSARO_RECORD_SIZE(GlowParams, 3 * 4);
TESSARO_RECORD_SIZE(HalfToneParams, 6 * 4);
TESSARO_RECORD_SIZE(HueShiftParams, 5 * 4);
TESSARO_RECORD_SIZE(HypMaskParams, 4 * 4);
TESSARO_RECORD_SIZE(InstagramParams, 4 + 4 + 2 * 8);
TESSARO_RECORD_SIZE(LumaKeyParams, 3 * 4);
TESSARO_RECORD_SIZE(LutParams, 2 * 4);
TESSARO_RECORD_SIZE(MaskParams, 3 * 4);
TESSARO_RECORD_SIZE(MatEffectParams, 14 * 4);
TESSARO_RECORD_SIZE(MosaicParams, 2 * 4);
TESSARO_RECORD_SIZE(OldMovieParams, 20 * 4);  // the byte flags 4 and 5 share a word
TESSARO_RECORD_SIZE(PageCurlParams, 16 + 4 + 8 + 3 * 4 + 8 + 5 * 16 + 16);
TESSARO_RECORD_SIZE(PerspectiveParams, 24 + 9 * 16 + 160);
TESSARO_RECORD_SIZE(ProcAmpParams, 6 * 4);
TESSARO_RECORD_SIZE(SetAlphaParams, 2 * 4);
TESSARO_RECORD_SIZE(ShadowParams, 7 * 4);
TESSARO_RECORD_SIZE(SwapXYParams, 2 * 4);
TESSARO_RECORD_SIZE(VignetteParams, 11 * 4);

#  undef TESSARO_RECORD_SIZE
#  undef TESSARO_RECORD_SIZES
#endif
