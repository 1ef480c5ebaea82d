#include "kernel/TessaroKernel.h"

#include "platform/Gl.h"
#include "platform/Platform.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

namespace tessaro {
namespace {

std::atomic<int> createdKernels{0};

// Kernels alive in the process, so that Create never shares with a partner already released.
// The mutex also guards every share group's members.
std::mutex liveMutex;
std::set<const TessaroKernel*>& LiveKernels() {
    static std::set<const TessaroKernel*> live;
    return live;
}

// One capability test at a time in the process: its context is one for all kernels, and it may be
// current on one thread only, from making it current until the caller's context is back.
std::mutex testContextMutex;

const char* const kRequiredExtensions[] = {
    "GL_EXT_framebuffer_object",
    "GL_ARB_fragment_program",
    "GL_EXT_texture_filter_anisotropic",
};

// Asks for every extension, even after one is missing, and lists each as present or missing in
// `found`.
bool HasRequiredExtensions(char (&found)[TessaroKernel::kMessageSize]) {
    bool all = true;
    std::size_t used = 0;
    found[0] = '\0';
    for (const char* name : kRequiredExtensions) {
        const bool present = platform::HasGlExtension(name);
        if (!present) all = false;
        if (used < sizeof found) {
            const int n = std::snprintf(found + used, sizeof found - used, "%s%s %s", used ? ", " : "",
                                        name, present ? "present" : "missing");
            if (n > 0) used += static_cast<std::size_t>(n);
        }
    }
    return all;
}

const char* GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "(not reported)";
}

}  // namespace

struct TessaroKernel::ShareGroup {
    std::vector<const TessaroKernel*> members;
};

TessaroKernel::TessaroKernel() : group(std::make_shared<ShareGroup>()) {
    group->members.push_back(this);
    std::lock_guard<std::mutex> lock(liveMutex);
    LiveKernels().insert(this);
}

TessaroKernel::~TessaroKernel() {
    {
        std::lock_guard<std::mutex> lock(liveMutex);
        LiveKernels().erase(this);
        std::erase(group->members, this);
    }
    ReleaseAll();
}

int TessaroKernel::Fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FailV(format, args);
    va_end(args);
    return -1;
}

int TessaroKernel::FailV(const char* format, va_list args) {
    std::vsnprintf(szErrMsg, sizeof szErrMsg, format, args);
    return -1;
}

void TessaroKernel::SetTestMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(szTestMsg, sizeof szTestMsg, format, args);
    va_end(args);
}

int TessaroKernel::CreatedKernels() { return createdKernels.load(); }

int TessaroKernel::Create(void* hInstance) {
    // Without the kernel's own context current, the extension answers would be those of
    // whatever context the caller had.
    if (CreateWindowAndContext(hInstance) != 0) {
        return Fail("Gpu_InitEngine: the kernel's window or GL context could not be made");
    }
    char found[kMessageSize];
    if (!HasRequiredExtensions(found)) return Fail("Gpu_InitEngine: %s", found);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    createdKernels.fetch_add(1);
    return 0;
}

int TessaroKernel::CreateWindowAndContext(void* hInstance) {
    if (isCreated) return 0;
    if (!surface) surface = std::make_unique<platform::GlSurface>();
    if (!surface->HasWindow() && !surface->MakeWindow(hInstance)) return -1;
    {
        // Held until the group is joined, so the partner cannot go in between.
        std::lock_guard<std::mutex> lock(liveMutex);
        TessaroKernel* partner = pShareKernel && LiveKernels().count(pShareKernel) ? pShareKernel : nullptr;
        if (partner && !(partner->surface && partner->surface->HasContext())) partner = nullptr;
        if (!surface->MakeContext(partner ? partner->surface.get() : nullptr)) return -1;
        if (partner && partner->group != group) {
            std::erase(group->members, this);
            group = partner->group;
            group->members.push_back(this);
        }
    }
    if (!surface->MakeCurrent()) return -1;
    isCreated = 1;
    return 0;
}

int TessaroKernel::DestroyContextAndWindow() {
    // Whatever was made goes, also after a creation that stopped half way.
    if (surface) {
        if (surface->IsCurrent()) platform::CurrentContext::ReleaseAll();
        surface.reset();
    }
    isCreated = 0;
    return 0;
}

int TessaroKernel::SelectContext() {
    if (!surface || !surface->HasContext()) return Fail("SelectCurContext: the engine has no GL context");
    if (!contextLock.TryAcquire()) {
        return Fail("SelectCurContext: another thread is selecting or releasing the context");
    }
    const bool ok = surface->MakeCurrent();
    contextLock.Release();
    return ok ? 0 : Fail("SelectCurContext: the context could not be made current on this thread");
}

int TessaroKernel::ReleaseContext() {
    contextLock.Acquire();
    platform::CurrentContext::ReleaseAll();
    contextLock.Release();
    return 0;
}

int TessaroKernel::TestGpuCaps() {
    const std::lock_guard<std::mutex> testLock(testContextMutex);
    const platform::CurrentContext caller = platform::CurrentContext::Save();
    bool capable = platform::MakeTestContextCurrent();
    if (capable) {
        char found[kMessageSize];
        capable = HasRequiredExtensions(found);
        // The GL strings are bounded so that the extensions always fit.
        SetTestMessage("GL %.64s; renderer %.64s; %s", GlText(GL_VERSION), GlText(GL_RENDERER), found);
    } else {
        SetTestMessage("no GL context could be made for the capability test");
    }
    caller.Restore();
    return capable ? 1 : 0;
}

int TessaroKernel::RunTest(int test) {
    // The tests that reach the registry make an instance for this kernel's context.
    if ((test == 1 || test == 5) && CheckCurrentContext() != 0) return -1;
    switch (test) {
    case 1:
        return GetEffect(2) ? 0 : Fail("MakeTest 1: effect 2 could not be had");
    case 3:
    case 4:
        if (surface && surface->HasWindow()) surface->Show(test == 3);
        return 0;
    case 5:
        if (!GetEffect(1)) return Fail("MakeTest 5: the registry has no effect 1");
        return HasWindow() ? 0 : Fail("MakeTest 5: the engine has no window");
    default:
        return test >= 2 && test <= 13 ? 0 : Fail("MakeTest %d: no such test", test);
    }
}

bool TessaroKernel::HasWindow() const { return surface && surface->HasWindow(); }

bool TessaroKernel::ContextIsCurrent() const { return surface && surface->IsCurrent(); }

void* TessaroKernel::NativeContext() const { return surface ? surface->NativeContext() : nullptr; }

bool TessaroKernel::OwnsOwnEffect(const void* instance) const {
    // A share partner asks from its own thread, while this kernel may be making an instance.
    registryLock.Acquire();
    bool found = false;
    for (GpuEffectBase* e : effects) found = found || (e && e == instance);
    registryLock.Release();
    return found;
}

bool TessaroKernel::OwnsEffect(const void* instance) const {
    if (!instance) return false;
    std::lock_guard<std::mutex> lock(liveMutex);
    for (const TessaroKernel* member : group->members) {
        if (member->OwnsOwnEffect(instance)) return true;
    }
    return false;
}

int TessaroKernel::CheckCurrentContext() {
    if (GroupContextIsCurrent()) return 0;
    if (!platform::CurrentContext::Any()) return Fail("no GL context is current on this thread");
    return Fail("the GL context current on this thread is not this engine's context");
}

bool TessaroKernel::GroupContextIsCurrent() const {
    std::lock_guard<std::mutex> lock(liveMutex);
    for (const TessaroKernel* member : group->members) {
        if (member->ContextIsCurrent()) return true;
    }
    return false;
}

}  // namespace tessaro
