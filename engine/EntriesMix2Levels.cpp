// The transition entry point takes its progress and style as plain arguments; the effect reads
// them as a two-field record.
#include "effects/mixing/GpuEffectMix2Levels.h"
#include "engine/CallFrame.h"
#include "engine/TessaroEngine.h"
#include "kernel/EffectIds.h"

using namespace tessaro;

int CTessaroEngine::GPU_ConstMixARGB(GpuCpuBuffer* first, GpuCpuBuffer* second, int fieldLayout,
                                     GpuCpuBuffer* destination, float progress, int style) {
    const ConstMixParams params{progress, style};
    GpuCpuBuffer* const sources[2] = {first, second};
    return RunSources(pKernel, kEffectMix2Levels, sources, 2, fieldLayout, destination, &params,
                      ResultRule::RL);
}
