// An initialised engine with its context selected on the calling thread, for the tool's lifetime.
#pragma once

#include "engine/TessaroEngine.h"

#include <string>

namespace tessaro::fx {

struct GlInfo {
    std::string vendor, renderer, version, shadingLanguage;
    int maxTextureSize = 0;
};

class Gpu {
public:
    // Throws Error when the engine does not start or its context cannot be selected.
    Gpu();
    ~Gpu();
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;

    CTessaroEngine& Engine() { return engine_; }
    const GlInfo& Info() const { return info_; }
    // Throws BadInput when a picture of this size (as fields: twice as wide) exceeds the GPU.
    void CheckSize(int width, int height, bool fields, const std::string& what) const;

private:
    CTessaroEngine engine_;
    GlInfo info_;
};

// The strings and limits of the GL context current on this thread.
GlInfo QueryGl();

// The library's own words on its last failure (GetErrMsg), empty when it gave none.
std::string LibraryMessage(CTessaroEngine& engine);

}  // namespace tessaro::fx
