#pragma once

#include "kernel/SemLock.h"

#include <cstdarg>
#include <memory>

namespace tessaro {

namespace platform {
class GlSurface;
}
class GpuEffectBase;

// One per engine: the hidden window and GL context all of the engine's effects draw on, the two
// locks, the lazily made effect instances and the two message buffers.
class TessaroKernel {
public:
    static constexpr int kSlots = 38;
    static constexpr int kMessageSize = 260;

    TessaroKernel();
    virtual ~TessaroKernel();
    TessaroKernel(const TessaroKernel&) = delete;
    TessaroKernel& operator=(const TessaroKernel&) = delete;

    virtual int Create(void* hInstance);
    int CreateWindowAndContext(void* hInstance);
    int DestroyContextAndWindow();
    int SelectContext();
    int ReleaseContext();
    int TestGpuCaps();
    int RunTest(int test);

    // Registry.
    GpuEffectBase* GetEffect(int id);
    int ReleaseAll();
    // True when `instance` is a live effect of a live kernel of this kernel's share group.
    bool OwnsEffect(const void* instance) const;
    // The largest texture side the kernel's context accepts (0 before the context exists).
    int MaxTextureSize() const { return maxTextureSize; }

    bool HasWindow() const;
    const char* TestMessage() const { return szTestMsg; }
    const char* ErrorMessage() const { return szErrMsg; }
    // Why the last failing call failed: one line, printf-style, kept until the next failure
    // (a success leaves it). Always returns -1, so a check can `return kernel->Fail(...)`.
    int Fail(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    int FailV(const char* format, va_list args);
    // What the capability test found, in the same form.
    void SetTestMessage(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void* NativeContext() const;
    SemLock& ContextLock() { return contextLock; }
    bool ContextIsCurrent() const;
    // True when the context current on this thread is the one of a live kernel of the share group:
    // the only contexts in which this kernel's objects exist.
    bool GroupContextIsCurrent() const;
    // 0 when GL work for this kernel may start on this thread; otherwise -1 and why (no context
    // current, or one in which this kernel's objects do not exist).
    int CheckCurrentContext();

    // The kernel whose context the next Create shares objects with; trust goes by the share
    // group that Create joins, never by this address.
    TessaroKernel* pShareKernel = nullptr;

    static int CreatedKernels();  // kernels whose Create succeeded in this process

private:
    struct ShareGroup;
    static int SlotOf(int id);
    bool OwnsOwnEffect(const void* instance) const;

    SemLock contextLock;
    GpuEffectBase* effects[kSlots] = {};
    std::unique_ptr<platform::GlSurface> surface;  // the window and hGLRC
    const char* pszTitle = "TessaroKernel";
    char szTestMsg[kMessageSize] = {};
    char szErrMsg[kMessageSize] = {};
    mutable SemLock registryLock;  // also taken by share partners looking for an instance
    int isCreated = 0;
    int maxTextureSize = 0;
    // The live kernels whose contexts share objects with this one, itself included.
    std::shared_ptr<ShareGroup> group;
};

}  // namespace tessaro
