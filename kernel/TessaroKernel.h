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
    // True when `instance` is a live effect of this kernel or of the kernel it shares objects with.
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

    TessaroKernel* pShareKernel = nullptr;

    static int CreatedKernels();  // kernels whose Create succeeded in this process

private:
    static int SlotOf(int id);
    bool OwnsOwnEffect(const void* instance) const;

    SemLock contextLock;
    GpuEffectBase* effects[kSlots] = {};
    std::unique_ptr<platform::GlSurface> surface;  // the window and hGLRC
    const char* pszTitle = "TessaroKernel";
    char szTestMsg[kMessageSize] = {};
    char szErrMsg[kMessageSize] = {};
    SemLock registryLock;
    int isCreated = 0;
    int maxTextureSize = 0;
};

}  // namespace tessaro
