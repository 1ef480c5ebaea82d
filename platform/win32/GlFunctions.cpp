/*
 * Defines the OpenGL entry points newer than 1.1 as global pointers, fills them once from the
 * driver, and answers extension queries. The query itself uses one of those pointers,
 * glGetStringi, and falls back to the single extension string while it is null or the context
 * reports no count.
 */
#include "platform/win32/Win32.h"

#include "platform/Gl.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#define TESSARO_GL_DEFINE(type, name) type name = nullptr;
TESSARO_GL_FUNCTIONS(TESSARO_GL_DEFINE)
#undef TESSARO_GL_DEFINE

namespace tessaro::platform {
namespace {

// Some drivers answer 1, 2, 3 or -1 instead of null for a name they do not know.
void (*Lookup(const char* name))() {
    const PROC p = wglGetProcAddress(name);
    const auto value = reinterpret_cast<std::intptr_t>(p);
    if (value >= -1 && value <= 3) return nullptr;
    return reinterpret_cast<void (*)()>(p);
}

// Older drivers offer some functions only under their extension's name.
void (*LookupAny(const char* name))() {
    // The core name wins; for glBindFramebuffer the next tries are glBindFramebufferEXT and then
    // glBindFramebufferARB.
    if (auto f = Lookup(name)) return f;
    for (const char* suffix : {"EXT", "ARB"}) {
        if (auto f = Lookup((std::string(name) + suffix).c_str())) return f;
    }
    return nullptr;
}

// Matches whole words only: GL_EXT_texture is not found in a list holding just GL_EXT_texture3D,
// because the character after the match is 3. The name must not be empty, or p would never
// advance.
bool HasToken(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool starts = p == list || p[-1] == ' ';
        const bool ends = p[length] == ' ' || p[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

}  // namespace

// Needs a current context: the first call uses up the flag even when each lookup gives null.
void LoadGlFunctions() {
    static std::once_flag once;
    std::call_once(once, [] {
#define TESSARO_GL_LOAD(type, name) name = reinterpret_cast<type>(LookupAny(#name));
        TESSARO_GL_FUNCTIONS(TESSARO_GL_LOAD)
#undef TESSARO_GL_LOAD
    });
}

bool HasGlExtension(const char* name) {
    if (!wglGetCurrentContext() || !name || !*name) return false;
    GLint count = 0;
    if (glGetStringi) glGetIntegerv(GL_NUM_EXTENSIONS, &count);  // OpenGL 3.0 and later
    for (GLint i = 0; i < count; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    // A context that counted its extensions has given its full answer; the single string is for
    // contexts that left count at 0.
    if (count > 0) return false;
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return list && HasToken(list, name);
}

}  // namespace tessaro::platform
