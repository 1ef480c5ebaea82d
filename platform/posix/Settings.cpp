// The settings value kept in the process: a small tree of keys with typed values, standing in for
// the registry under the current user. Nothing is written to disk.
#include "platform/Platform.h"

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace tessaro::platform {
namespace {

using Value = std::variant<std::uint32_t, std::string>;
// Assigning to a name replaces both value and type, so a DWORD written over a string reads back as
// a DWORD.
struct Key {
    std::map<std::string, Value> values;
};

// Guards the map and the values of the keys in it; handle_ itself belongs to its SettingsKey
// object.
std::mutex storeMutex;
// The whole path is one map key, so creating a path does not create its parents. The local static
// is built on first use, whatever the order in which other statics are initialised.
std::map<std::string, Key>& Store() {
    static std::map<std::string, Key> store;
    return store;
}

}  // namespace

SettingsKey::~SettingsKey() { Close(); }

bool SettingsKey::Open(const char* path) {
    std::lock_guard<std::mutex> lock(storeMutex);
    auto it = Store().find(path);
    if (it == Store().end()) return false;
    handle_ = &it->second;
    return true;
}

bool SettingsKey::Create(const char* path) {
    std::lock_guard<std::mutex> lock(storeMutex);
    // An existing key is opened with its values kept; a new one starts empty. Map nodes do not
    // move, so the pointer stays good when other paths are added.
    handle_ = &Store()[path];
    return true;
}

bool SettingsKey::ReadDword(const char* name, std::uint32_t* value, SettingType* type) {
    std::lock_guard<std::mutex> lock(storeMutex);
    *type = SettingType::Missing;
    if (!handle_) return false;
    auto& values = static_cast<Key*>(handle_)->values;
    auto it = values.find(name);
    if (it == values.end()) return false;
    // A string under this name is reported as Other, and the caller's value is left untouched.
    if (const auto* v = std::get_if<std::uint32_t>(&it->second)) {
        *type = SettingType::Dword;
        *value = *v;
        return true;
    }
    *type = SettingType::Other;
    return false;
}

bool SettingsKey::WriteDword(const char* name, std::uint32_t value) {
    std::lock_guard<std::mutex> lock(storeMutex);
    if (!handle_) return false;
    static_cast<Key*>(handle_)->values[name] = value;
    return true;
}

bool SettingsKey::WriteString(const char* name, const char* value) {
    std::lock_guard<std::mutex> lock(storeMutex);
    if (!handle_) return false;
    static_cast<Key*>(handle_)->values[name] = std::string(value);
    return true;
}

// Forgets the pointer only; the key and its values stay in the store for the next Open.
void SettingsKey::Close() { handle_ = nullptr; }

bool SettingsKey::Delete(const char* path) {
    std::lock_guard<std::mutex> lock(storeMutex);
    return Store().erase(path) > 0;
}

}  // namespace tessaro::platform
