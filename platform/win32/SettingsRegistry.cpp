// The settings value in the registry under HKEY_CURRENT_USER.
#include "platform/win32/Win32.h"

#include "platform/Platform.h"

#include <cstring>
#include <string>

namespace tessaro::platform {

SettingsKey::~SettingsKey() { Close(); }

// The key held before is closed first, so a failed open leaves no key at all, and reads and writes
// then return false. Full access is requested, so a key the user may only read does not open.
bool SettingsKey::Open(const char* path) {
    Close();
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
    handle_ = key;
    return true;
}

// An existing key is opened with its values kept; a missing one is made together with its missing
// parents, and survives a restart.
bool SettingsKey::Create(const char* path) {
    Close();
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    handle_ = key;
    return true;
}

// The type tells a missing value from one of the wrong kind, both of which return false; value is
// written only on success.
bool SettingsKey::ReadDword(const char* name, std::uint32_t* value, SettingType* type) {
    *type = SettingType::Missing;
    if (!handle_) return false;
    DWORD stored = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    const LONG result = RegQueryValueExA(static_cast<HKEY>(handle_), name, nullptr, &stored,
                                         reinterpret_cast<BYTE*>(&data), &size);
    // Only this code leaves the type Missing. A 10-byte string, for example, gives ERROR_MORE_DATA
    // and goes on to Other.
    if (result == ERROR_FILE_NOT_FOUND) return false;
    if (result == ERROR_SUCCESS && stored == REG_DWORD && size == sizeof data) {
        *type = SettingType::Dword;
        *value = data;
        return true;
    }
    *type = SettingType::Other;  // another type, or a value longer than 4 bytes
    return false;
}

bool SettingsKey::WriteDword(const char* name, std::uint32_t value) {
    if (!handle_) return false;
    const DWORD data = value;
    return RegSetValueExA(static_cast<HKEY>(handle_), name, 0, REG_DWORD,
                          reinterpret_cast<const BYTE*>(&data), sizeof data) == ERROR_SUCCESS;
}

bool SettingsKey::WriteString(const char* name, const char* value) {
    if (!handle_) return false;
    // REG_SZ data counts its terminating zero: "abc" is stored as 4 bytes.
    const DWORD size = static_cast<DWORD>(std::strlen(value) + 1);
    return RegSetValueExA(static_cast<HKEY>(handle_), name, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value), size) == ERROR_SUCCESS;
}

void SettingsKey::Close() {
    if (handle_) RegCloseKey(static_cast<HKEY>(handle_));
    // Cleared so that a second Close, such as the destructor's, does nothing.
    handle_ = nullptr;
}

bool SettingsKey::Delete(const char* path) {
    // Works on a copy of the path and leaves handle_ alone; a path that ends in a backslash names
    // the same key as one without it.
    std::string subKey(path);
    while (!subKey.empty() && subKey.back() == '\\') subKey.pop_back();
    return RegDeleteTreeA(HKEY_CURRENT_USER, subKey.c_str()) == ERROR_SUCCESS;
}

}  // namespace tessaro::platform
