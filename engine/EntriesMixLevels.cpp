// The layer mixer's methods: one frame is Begin, an Add per layer (bottom first), optionally Get
// to chain the composite on the GPU, and End to read it back.
#include "effects/mixing/GpuEffectMixLevels.h"
#include "engine/TessaroEngine.h"
#include "kernel/EffectIds.h"
#include "kernel/TessaroKernel.h"

using namespace tessaro;

namespace {

GpuEffectMixLevels* Mixer(TessaroKernel* kernel) {
    // Only in the kernel's own context (or a share partner's), as every entry point.
    if (!kernel || kernel->CheckCurrentContext() != 0) return nullptr;
    return static_cast<GpuEffectMixLevels*>(kernel->GetEffect(kEffectMixLevels));
}

}  // namespace

int CTessaroEngine::Mix_InitMixerLayers(MixLayersData*, int fieldLayout) {
    GpuEffectMixLevels* mixer = Mixer(pKernel);
    if (!mixer) return -1;
    mixer->iFieldArg = fieldLayout;
    return 0;
}

int CTessaroEngine::Mix_BeginMixLayer(MixLayersData* data, int fieldLayout) {
    GpuEffectMixLevels* mixer = data ? Mixer(pKernel) : nullptr;
    return mixer ? mixer->Begin(*data, fieldLayout) : -1;
}

int CTessaroEngine::Mix_AddMixLayer(MixLayersData* data) {
    GpuEffectMixLevels* mixer = data ? Mixer(pKernel) : nullptr;
    return mixer ? mixer->Add(*data) : -1;
}

int CTessaroEngine::Mix_GetMixLayer(MixLayersData* data) {
    GpuEffectMixLevels* mixer = data ? Mixer(pKernel) : nullptr;
    return mixer ? mixer->Get(*data) : -1;
}

int CTessaroEngine::Mix_EndMixLayer(MixLayersData* data) {
    GpuEffectMixLevels* mixer = data ? Mixer(pKernel) : nullptr;
    return mixer ? mixer->End(*data) : -1;
}

// Releases nothing: the instance lives as long as the engine.
int CTessaroEngine::Mix_ReleaseMixerLayers(MixLayersData*) { return Mixer(pKernel) ? 0 : -1; }
