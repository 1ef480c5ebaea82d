/*
 * Answers extension queries on the EGL build by passing the name to libepoxy, which asks the
 * current context.
 */
#include "platform/Gl.h"

namespace tessaro::platform {
bool HasGlExtension(const char* name) { return epoxy_has_gl_extension(name); }
}  // namespace tessaro::platform
