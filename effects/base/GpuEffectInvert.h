#pragma once

#include "effects/base/GpuEffectBase.h"

namespace tessaro {

// Inverts the colour channels (any nonzero flag) or passes the picture through; alpha is kept.
class GpuEffectInvert : public GpuEffectBase {
public:
    GpuEffectInvert();

private:
    std::int32_t iInvert = 0;
};

}  // namespace tessaro
