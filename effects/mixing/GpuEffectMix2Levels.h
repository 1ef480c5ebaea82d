#pragma once

#include "effects/base/GpuEffectBase.h"

#include <cstdint>

namespace tessaro {

// The two arguments of the transition entry point, packed for SetParams: progress first.
struct ConstMixParams {
    float fAlphaConst;    // 0 shows the first source, 1 the second; not clamped
    std::int32_t iMode;   // style 0..16; any other value cross-fades
};

// Seventeen two-picture transitions (fades, dips, flash, spiral-blur dissolves, zooms and shifts)
// driven by one progress value. The spiral styles draw with a program of their own that is given
// the spiral's directions instead of computing 50 of them per pixel.
class GpuEffectMix2Levels : public GpuEffectBase {
public:
    GpuEffectMix2Levels();
    int Init() override;
    int Render() override;

private:
    ConstMixParams params{};
    GLuint spiralProgram = 0;
    GLint spiralProgress = -1, spiralMode = -1;
};

}  // namespace tessaro
