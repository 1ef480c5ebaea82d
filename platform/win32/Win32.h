// What the Windows implementation of the platform layer shares between its files and with its
// tests.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#  define NOMINMAX
#endif
#include <windows.h>

namespace tessaro::platform::win32 {

// The module this code is linked into (the library, or a program that links its objects), found
// from an address inside it: whatever its folder and file name.
HMODULE LibraryModule();

// "TessaroKernel Window", registered with LibraryModule() the first time a window is made, so
// that every engine can create its window whatever module handle its host passes.
extern const char kWindowClass[];
bool EnsureWindowClass(HINSTANCE iconModule);
int WindowClassRegistrations();  // successful RegisterClass calls in this process (0 or 1)

}  // namespace tessaro::platform::win32
