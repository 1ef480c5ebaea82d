// GLSL texts as "TEXT" resources (language 1040) of the module this code is linked into.
#include "platform/win32/Win32.h"

#include "platform/Platform.h"

namespace tessaro::platform {
namespace win32 {

HMODULE LibraryModule() {
    static const char anchor = 0;  // any address inside this module
    // Looked up once, on the first call. The flag for an unchanged reference count means the
    // handle holds no reference, so it must not be passed to FreeLibrary.
    static const HMODULE module = [] {
        HMODULE m = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           &anchor, &m);
        return m;
    }();
    return module;
}

}  // namespace win32

namespace {
const char kType[] = "TEXT";
const WORD kLanguage = MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN);  // 1040

// A resource name is either a number packed into the pointer or a real string; strings are
// skipped, and TRUE keeps the enumeration going.
BOOL CALLBACK AddId(HMODULE, LPCSTR, LPSTR name, LONG_PTR out) {
    if (IS_INTRESOURCE(name)) {
        reinterpret_cast<std::vector<int>*>(out)->push_back(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
    }
    return TRUE;
}
}  // namespace

// On success the result points into the loaded module: nothing is copied or to be freed, and the
// length is in size, not marked by a zero. On failure out is untouched.
bool FindTextResource(int id, TextResource* out) {
    const HMODULE module = win32::LibraryModule();
    // MAKEINTRESOURCE keeps 16 bits, so without the upper limit 65537 would look up resource 1.
    if (!module || id <= 0 || id > 0xFFFF) return false;
    HRSRC found = FindResourceExA(module, kType, MAKEINTRESOURCEA(id), kLanguage);
    if (!found) return false;
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = size ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return false;
    out->data = static_cast<const char*>(data);
    out->size = size;
    return true;
}

std::vector<int> TextResourceIds() {
    std::vector<int> ids;
    if (const HMODULE module = win32::LibraryModule()) {
        EnumResourceNamesA(module, kType, AddId, reinterpret_cast<LONG_PTR>(&ids));
    }
    return ids;
}

}  // namespace tessaro::platform
