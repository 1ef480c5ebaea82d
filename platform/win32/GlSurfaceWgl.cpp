// WGL on a hidden popup window: one window and one context per kernel, and one more pair, made
// once per process and kept, for the capability test.
#include "platform/win32/Win32.h"

#include "platform/Gl.h"
#include "platform/Platform.h"

#include <map>
#include <mutex>

namespace tessaro::platform {
namespace win32 {

const char kWindowClass[] = "TessaroKernel Window";

namespace {
std::mutex classMutex;
bool classReady = false;
int classRegistrations = 0;
const WORD kIconResource = 101;  // the host module's icon, when it has one
}  // namespace

bool EnsureWindowClass(HINSTANCE iconModule) {
    std::lock_guard<std::mutex> lock(classMutex);
    if (classReady) return true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = LibraryModule();
    wc.hIcon = iconModule ? LoadIconA(iconModule, MAKEINTRESOURCEA(kIconResource)) : nullptr;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kWindowClass;
    if (RegisterClassA(&wc)) {
        ++classRegistrations;
        classReady = true;
    } else {
        // Registered earlier by this module (for example before an unload and reload).
        classReady = GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    return classReady;
}

int WindowClassRegistrations() {
    std::lock_guard<std::mutex> lock(classMutex);
    return classRegistrations;
}

}  // namespace win32

namespace {

HWND NewWindow(HINSTANCE iconModule, const char* title, int size) {
    if (!win32::EnsureWindowClass(iconModule)) return nullptr;
    return CreateWindowExA(0, win32::kWindowClass, title, WS_POPUP, 0, 0, size, size, nullptr,
                           nullptr, win32::LibraryModule(), nullptr);
}

// The window of each context the library made: the device context that was current with it
// has been released, so making the context current again needs a new one from its window.
std::mutex windowsMutex;
std::map<HGLRC, HWND>& ContextWindows() {
    static std::map<HGLRC, HWND> windows;
    return windows;
}

HWND WindowOf(HGLRC context, HDC dc) {
    {
        std::lock_guard<std::mutex> lock(windowsMutex);
        auto it = ContextWindows().find(context);
        if (it != ContextWindows().end()) return it->second;
    }
    return dc ? WindowFromDC(dc) : nullptr;
}

// Double-buffered RGBA, 32 colour bits, 16 depth bits; a failure to set it is left to the
// context creation to report.
HGLRC NewContext(HWND window) {
    HDC dc = GetDC(window);
    if (!dc) return nullptr;
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(dc, &pfd);
    if (format) SetPixelFormat(dc, format, &pfd);
    HGLRC context = wglCreateContext(dc);
    ReleaseDC(window, dc);
    if (context) {
        std::lock_guard<std::mutex> lock(windowsMutex);
        ContextWindows()[context] = window;
    }
    return context;
}

// A context current on a thread cannot be made current on another, also after that thread has
// ended: a thread that made one of ours current lets it go when it ends.
struct ReleaseAtThreadExit {
    bool armed = false;
    ~ReleaseAtThreadExit() {
        if (armed && wglGetCurrentContext()) wglMakeCurrent(nullptr, nullptr);
    }
};
thread_local ReleaseAtThreadExit threadExit;

bool MakeCurrentOn(HWND window, HGLRC context) {
    HDC dc = GetDC(window);
    if (!dc) return false;
    const bool ok = wglMakeCurrent(dc, context) == TRUE;
    ReleaseDC(window, dc);
    if (ok) {
        threadExit.armed = true;
        LoadGlFunctions();
    }
    return ok;
}

}  // namespace

struct GlSurface::Impl {
    HWND window = nullptr;
    HGLRC context = nullptr;
};

GlSurface::GlSurface() : impl_(std::make_unique<Impl>()) {}

GlSurface::~GlSurface() {
    if (impl_->context) {
        if (wglGetCurrentContext() == impl_->context) wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(impl_->context);
        std::lock_guard<std::mutex> lock(windowsMutex);
        ContextWindows().erase(impl_->context);
    }
    if (impl_->window) DestroyWindow(impl_->window);
}

bool GlSurface::MakeWindow(void* hInstance) {
    if (!impl_->window) {
        impl_->window = NewWindow(static_cast<HINSTANCE>(hInstance), "TessaroKernel", 32);
    }
    return impl_->window != nullptr;
}

bool GlSurface::MakeContext(const GlSurface* shareWith) {
    if (!impl_->window) return false;
    if (impl_->context) return true;
    impl_->context = NewContext(impl_->window);
    if (!impl_->context) return false;
    // Before the new context is first made current, as WGL requires. A failure is not detected:
    // the contexts then simply share nothing.
    if (shareWith && shareWith->impl_->context) wglShareLists(shareWith->impl_->context, impl_->context);
    return true;
}

bool GlSurface::HasWindow() const { return impl_->window != nullptr; }
bool GlSurface::HasContext() const { return impl_->context != nullptr; }

bool GlSurface::MakeCurrent() const {
    return impl_->context && MakeCurrentOn(impl_->window, impl_->context);
}

bool GlSurface::IsCurrent() const {
    return impl_->context && wglGetCurrentContext() == impl_->context;
}

void GlSurface::Show(bool visible) {
    if (impl_->window) ShowWindow(impl_->window, visible ? SW_SHOW : SW_HIDE);
}

void* GlSurface::NativeContext() const { return impl_->context; }

// handles_: the context, its device context, and its window when it has one (a window DC is
// fetched anew on restore: the saved one may have been released).
CurrentContext CurrentContext::Save() {
    CurrentContext c;
    HGLRC context = wglGetCurrentContext();
    if (!context) return c;
    HDC dc = wglGetCurrentDC();
    c.handles_[0] = context;
    c.handles_[1] = dc;
    c.handles_[2] = WindowOf(context, dc);
    return c;
}

bool CurrentContext::Any() { return wglGetCurrentContext() != nullptr; }

void CurrentContext::ReleaseAll() {
    if (wglGetCurrentContext()) wglMakeCurrent(nullptr, nullptr);
}

bool CurrentContext::Restore() const {
    auto* context = static_cast<HGLRC>(handles_[0]);
    if (!context) {
        ReleaseAll();
        return true;
    }
    if (auto* window = static_cast<HWND>(handles_[2])) return MakeCurrentOn(window, context);
    return wglMakeCurrent(static_cast<HDC>(handles_[1]), context) == TRUE;
}

namespace {
std::mutex testMutex;
HWND testWindow = nullptr;
HGLRC testContext = nullptr;
int testCreations = 0;
}  // namespace

bool MakeTestContextCurrent() {
    std::lock_guard<std::mutex> lock(testMutex);
    if (!testWindow) testWindow = NewWindow(nullptr, "GLEW TestGpuCaps", 100);
    if (!testWindow) return false;
    if (!testContext) {
        testContext = NewContext(testWindow);
        if (!testContext) return false;
        ++testCreations;
    }
    return MakeCurrentOn(testWindow, testContext);
}

int TestContextCreations() {
    std::lock_guard<std::mutex> lock(testMutex);
    return testCreations;
}

}  // namespace tessaro::platform
