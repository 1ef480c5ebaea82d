#include "platform/win32/Win32.h"

// The library's entry point does nothing of its own: kernels, windows and contexts are made and
// destroyed by the engines.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
