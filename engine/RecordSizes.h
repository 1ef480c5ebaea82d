// The exported records as a 32-bit Windows host sees them: every field 4 bytes (pointers too),
// 8 for a double. A record added to the library gets its line here.
#pragma once

#include "engine/TessaroEngine.h"

#if defined(_WIN32) && !defined(_WIN64)
#  define TESSARO_RECORD_SIZE(record, bytes) \
      static_assert(sizeof(record) == (bytes), #record " must be " #bytes " bytes on 32-bit Windows")

TESSARO_RECORD_SIZE(GpuCpuBuffer, 29 * 4);
TESSARO_RECORD_SIZE(BrightContrParams, 11 * 4);

#  undef TESSARO_RECORD_SIZE
#endif
