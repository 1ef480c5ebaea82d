// EGL without a window: one display for the process on Mesa's surfaceless platform (or the
// platform named by TESSARO_EGL_PLATFORM), contexts made current with no surface.
#include "platform/Platform.h"

#include <epoxy/gl.h>  // before EGL: both define the Khronos types
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tessaro::platform {
namespace {

struct Display {
    EGLDisplay dpy = EGL_NO_DISPLAY;
    EGLConfig config = EGL_NO_CONFIG_KHR;
};

// Initialised once and never terminated: other kernels and the host may still use it.
const Display& ProcessDisplay() {
    static Display display = [] {
        Display d;
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLenum platform = EGL_PLATFORM_SURFACELESS_MESA;
        if (const char* name = std::getenv("TESSARO_EGL_PLATFORM")) {
            if (std::strcmp(name, "device") == 0) platform = EGL_PLATFORM_DEVICE_EXT;
        }
        if (getPlatformDisplay) d.dpy = getPlatformDisplay(platform, EGL_DEFAULT_DISPLAY, nullptr);
        if (d.dpy == EGL_NO_DISPLAY) return d;
        if (!eglInitialize(d.dpy, nullptr, nullptr)) {
            d.dpy = EGL_NO_DISPLAY;
            return d;
        }
        // Contexts never get a surface, so they need no configuration (EGL_KHR_no_config_context);
        // a display without that extension gets the first configuration that renders OpenGL.
        const char* extensions = eglQueryString(d.dpy, EGL_EXTENSIONS);
        if (!extensions || !std::strstr(extensions, "EGL_KHR_no_config_context")) {
            const EGLint attribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
            EGLint count = 0;
            if (!eglChooseConfig(d.dpy, attribs, &d.config, 1, &count) || count < 1) {
                d.dpy = EGL_NO_DISPLAY;
            }
        }
        return d;
    }();
    return display;
}

EGLContext NewContext(EGLContext share) {
    const Display& d = ProcessDisplay();
    if (d.dpy == EGL_NO_DISPLAY) return EGL_NO_CONTEXT;
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    return eglCreateContext(d.dpy, d.config, share, attribs);
}

// EGL keeps a context bound to a thread after the thread has ended, and a context bound to one
// thread cannot be made current on another: a thread that made one of ours current lets it go
// when it ends.
struct ReleaseAtThreadExit {
    bool armed = false;
    ~ReleaseAtThreadExit() {
        if (armed && eglGetCurrentContext() != EGL_NO_CONTEXT) eglReleaseThread();
    }
};
thread_local ReleaseAtThreadExit threadExit;

bool MakeCurrentOn(EGLContext ctx) {
    eglBindAPI(EGL_OPENGL_API);
    const bool ok = eglMakeCurrent(ProcessDisplay().dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx) == EGL_TRUE;
    if (ok) threadExit.armed = true;
    return ok;
}

}  // namespace

struct GlSurface::Impl {
    bool window = false;
    EGLContext context = EGL_NO_CONTEXT;
};

GlSurface::GlSurface() : impl_(std::make_unique<Impl>()) {}

GlSurface::~GlSurface() {
    if (impl_->context != EGL_NO_CONTEXT) {
        const Display& d = ProcessDisplay();
        if (eglGetCurrentContext() == impl_->context) {
            eglMakeCurrent(d.dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        eglDestroyContext(d.dpy, impl_->context);
    }
}

// There is no window: the "window" is the process display with a usable configuration.
bool GlSurface::MakeWindow(void*) {
    const Display& d = ProcessDisplay();
    impl_->window = d.dpy != EGL_NO_DISPLAY;
    return impl_->window;
}

bool GlSurface::MakeContext(const GlSurface* shareWith) {
    if (!impl_->window) return false;
    if (impl_->context != EGL_NO_CONTEXT) return true;
    EGLContext share = shareWith ? shareWith->impl_->context : EGL_NO_CONTEXT;
    impl_->context = NewContext(share);
    return impl_->context != EGL_NO_CONTEXT;
}

bool GlSurface::HasWindow() const { return impl_->window; }
bool GlSurface::HasContext() const { return impl_->context != EGL_NO_CONTEXT; }

bool GlSurface::MakeCurrent() const {
    return impl_->context != EGL_NO_CONTEXT && MakeCurrentOn(impl_->context);
}

bool GlSurface::IsCurrent() const {
    return impl_->context != EGL_NO_CONTEXT && eglGetCurrentContext() == impl_->context;
}

void GlSurface::Show(bool) {}

void* GlSurface::NativeContext() const { return impl_->context; }

CurrentContext CurrentContext::Save() {
    CurrentContext c;
    c.handles_[0] = eglGetCurrentDisplay();
    c.handles_[1] = eglGetCurrentContext();
    c.handles_[2] = eglGetCurrentSurface(EGL_DRAW);
    c.handles_[3] = eglGetCurrentSurface(EGL_READ);
    return c;
}

bool CurrentContext::Any() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

void CurrentContext::ReleaseAll() {
    EGLDisplay dpy = eglGetCurrentDisplay();
    if (dpy != EGL_NO_DISPLAY) eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool CurrentContext::Restore() const {
    if (handles_[1] == EGL_NO_CONTEXT) {
        ReleaseAll();
        return true;
    }
    eglBindAPI(EGL_OPENGL_API);
    return eglMakeCurrent(handles_[0], handles_[2], handles_[3], handles_[1]) == EGL_TRUE;
}

namespace {
std::mutex testMutex;
EGLContext testContext = EGL_NO_CONTEXT;
int testCreations = 0;
}  // namespace

bool MakeTestContextCurrent() {
    std::lock_guard<std::mutex> lock(testMutex);
    if (testContext == EGL_NO_CONTEXT) {
        testContext = NewContext(EGL_NO_CONTEXT);
        if (testContext == EGL_NO_CONTEXT) return false;
        ++testCreations;
    }
    return MakeCurrentOn(testContext);
}

int TestContextCreations() {
    std::lock_guard<std::mutex> lock(testMutex);
    return testCreations;
}

}  // namespace tessaro::platform
