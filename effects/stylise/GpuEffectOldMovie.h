#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/OldMovieParams.h"

namespace tessaro {

// Grey, shaken, flickering film with vignette, scratch lines, blotches and grain, all driven by
// the quantised frame time.
class GpuEffectOldMovie : public GpuEffectBase {
public:
    GpuEffectOldMovie();

private:
    void SetExtraUniforms(int field) override;

    OldMovieParams params{};
};

}  // namespace tessaro
