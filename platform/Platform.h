// The services the library takes from the operating system and the window system. This is the
// only interface through which code outside platform/ reaches them; each OS implements it once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessaro::platform {

// A hidden window (where the OS has windows) carrying one OpenGL compatibility-profile context.
// Creation runs in two steps so that the kernel can tell a missing window from a missing context.
class GlSurface {
public:
    GlSurface();
    ~GlSurface();  // destroys whatever was made, context first
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    bool MakeWindow(void* hInstance);
    // Objects of `shareWith` (when not null and it has a context) become visible in the new one.
    bool MakeContext(const GlSurface* shareWith);
    bool HasWindow() const;
    bool HasContext() const;
    // A thread that made a context current releases it when it ends, so that another thread can
    // make it current afterwards.
    bool MakeCurrent() const;
    bool IsCurrent() const;
    void Show(bool visible);
    void* NativeContext() const;  // HGLRC or EGLContext

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The context current on the calling thread, kept so that it can be made current again.
class CurrentContext {
public:
    static CurrentContext Save();
    static bool Any();       // true when some GL context is current on this thread
    static void ReleaseAll();  // makes no context current on this thread
    bool Restore() const;

private:
    void* handles_[4] = {};
};

// Makes the capability test's own context current. It is created once per process and kept.
bool MakeTestContextCurrent();
int TestContextCreations();  // how many times the test context was created (0 or 1)

// The library's one persisted value: the registry on Windows, the process's memory elsewhere.
enum class SettingType { Missing, Dword, Other };

class SettingsKey {
public:
    SettingsKey() = default;
    ~SettingsKey();
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    bool Open(const char* path);
    bool Create(const char* path);
    // Reads `name` into `value` only when it is a 4-byte DWORD; reports its type either way.
    bool ReadDword(const char* name, std::uint32_t* value, SettingType* type);
    bool WriteDword(const char* name, std::uint32_t value);
    bool WriteString(const char* name, const char* value);
    void Close();

    static bool Delete(const char* path);

private:
    void* handle_ = nullptr;
};

// GLSL source texts, found by resource id.
struct TextResource {
    const char* data = nullptr;
    std::size_t size = 0;
};
bool FindTextResource(int id, TextResource* out);
std::vector<int> TextResourceIds();

// A counting semaphore, initially 0, for the waiters of SemLock.
class Semaphore {
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;
    bool Valid() const;
    bool Wait(int timeoutMs);  // a negative timeout waits without limit; false when it ran out
    void Post();

private:
    void* handle_ = nullptr;
};

}  // namespace tessaro::platform
