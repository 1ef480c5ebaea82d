/*
 * Starts the engine, selects its GL context and stores what GL reports, so that later size checks
 * need no GL call. The order matters: the query needs a current context and so comes last, and the
 * destructor lets go of the context before the engine.
 */
#include "tools/fx/Gpu.h"

#include "tools/fx/Error.h"

#if defined(_WIN32)
#  include <windows.h>
#  include <GL/gl.h>
#else
#  include <epoxy/gl.h>
#endif

namespace tessaro::fx {
namespace {

std::string GlString(GLenum name) {
    // glGetString returns null on an error, and a std::string must not be built from null.
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "(not reported)";
}

}  // namespace

GlInfo QueryGl() {
    GlInfo info;
    info.vendor = GlString(GL_VENDOR);
    info.renderer = GlString(GL_RENDERER);
    info.version = GlString(GL_VERSION);
    info.shadingLanguage = GlString(GL_SHADING_LANGUAGE_VERSION);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &info.maxTextureSize);
    return info;
}

std::string LibraryMessage(CTessaroEngine& engine) {
    // The engine is offered one byte less than the buffer holds, which leaves a zero to end the
    // text.
    char text[260] = {};
    if (engine.GetErrMsg(text, sizeof text - 1) != 0) return {};
    return text;
}

Gpu::Gpu() {
    const int status = engine_.Gpu_InitEngine(0, 0, 0, nullptr);
    if (status != 0) {
        const std::string why = LibraryMessage(engine_);
        throw Error(kExitFailed, "the GPU engine did not start (status " + std::to_string(status) + "; " +
                                     (why.empty() ? "" : why + "; ") + "tessaro-fx info shows the GL in use)");
    }
    if (engine_.SelectCurContext() != 0) {
        throw Error(kExitFailed, "the engine's GL context cannot be selected (" + LibraryMessage(engine_) + ")");
    }
    info_ = QueryGl();
}

Gpu::~Gpu() {
    engine_.ReleaseCurContext();
    engine_.Gpu_ReleaseEngine();
}

void Gpu::CheckSize(int width, int height, bool fields, const std::string& what) const {
    const int max = info_.maxTextureSize;
    const int gpuWidth = fields ? 2 * width : width;
    // A limit of 0 means GL reported none, and then no size is refused. With a limit of 8192, a
    // width of 5000 passes as a frame but not as fields, which need 10000.
    if (max > 0 && (gpuWidth > max || height > max)) {
        throw BadInput(what + ": " + std::to_string(width) + " x " + std::to_string(height) +
                       (fields ? " as fields" : "") + " exceeds the GPU's texture limit of " +
                       std::to_string(max));
    }
}

}  // namespace tessaro::fx
