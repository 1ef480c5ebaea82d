// OpenGL and GLU declarations for the code above platform/. On Linux libepoxy resolves every entry
// point through the current EGL context; the Windows build resolves them through its own table.
#pragma once

#if defined(_WIN32)
#  include "platform/win32/GlFunctions.h"
#else
#  include <epoxy/gl.h>
#  include <GL/glu.h>
#endif

namespace tessaro::platform {
// Whether the context current on this thread offers the named extension.
bool HasGlExtension(const char* name);
}  // namespace tessaro::platform
