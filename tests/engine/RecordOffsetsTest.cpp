// The records' field offsets, checked as mingw compiles a host (the MSVC-ABI host checks them with
// clang-cl): a failure stops the build.
#include "tests/support/RecordOffsets.h"
