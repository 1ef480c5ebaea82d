// The layer mixer's methods: one frame is Begin, an Add per layer (bottom first), optionally Get
// to chain the composite on the GPU, and End to read it back.
#include "effects/mixing/GpuEffectMixLevels.h"
#include "engine/CallFrame.h"
#include "engine/TessaroEngine.h"
#include "kernel/EffectIds.h"
#include "kernel/TessaroKernel.h"

using namespace tessaro;

namespace {

// The mixer for one method, or null (the method returns -1 and the error message says why).
GpuEffectMixLevels* Mixer(TessaroKernel* kernel, const char* method, bool hasData = true) {
    if (!kernel) return nullptr;
    if (!hasData) {
        kernel->Fail("%s: the MixLayersData record is missing", method);
        return nullptr;
    }
    // Only in the kernel's own context (or a share partner's), as every entry point.
    if (kernel->CheckCurrentContext() != 0) return nullptr;
    auto* mixer = static_cast<GpuEffectMixLevels*>(kernel->GetEffect(kEffectMixLevels));
    if (!mixer) kernel->Fail("%s: the layer mixer could not be made", method);
    return mixer;
}

}  // namespace

int CTessaroEngine::Mix_InitMixerLayers(MixLayersData*, int fieldLayout) {
    return Guarded(pKernel, "Mix_InitMixerLayers", 0, [&] {
        GpuEffectMixLevels* mixer = Mixer(pKernel, "Mix_InitMixerLayers");
        if (!mixer) return -1;
        mixer->iFieldArg = fieldLayout;
        return 0;
    });
}

int CTessaroEngine::Mix_BeginMixLayer(MixLayersData* data, int fieldLayout) {
    return Guarded(pKernel, "Mix_BeginMixLayer", 0, [&] {
        GpuEffectMixLevels* mixer = Mixer(pKernel, "Mix_BeginMixLayer", data != nullptr);
        return mixer ? mixer->Begin(*data, fieldLayout) : -1;
    });
}

int CTessaroEngine::Mix_AddMixLayer(MixLayersData* data) {
    return Guarded(pKernel, "Mix_AddMixLayer", 0, [&] {
        GpuEffectMixLevels* mixer = Mixer(pKernel, "Mix_AddMixLayer", data != nullptr);
        return mixer ? mixer->Add(*data) : -1;
    });
}

int CTessaroEngine::Mix_GetMixLayer(MixLayersData* data) {
    return Guarded(pKernel, "Mix_GetMixLayer", 0, [&] {
        GpuEffectMixLevels* mixer = Mixer(pKernel, "Mix_GetMixLayer", data != nullptr);
        return mixer ? mixer->Get(*data) : -1;
    });
}

int CTessaroEngine::Mix_EndMixLayer(MixLayersData* data) {
    return Guarded(pKernel, "Mix_EndMixLayer", 0, [&] {
        GpuEffectMixLevels* mixer = Mixer(pKernel, "Mix_EndMixLayer", data != nullptr);
        return mixer ? mixer->End(*data) : -1;
    });
}

// Releases nothing: the instance lives as long as the engine.
int CTessaroEngine::Mix_ReleaseMixerLayers(MixLayersData*) {
    return Guarded(pKernel, "Mix_ReleaseMixerLayers", 0,
                   [&] { return Mixer(pKernel, "Mix_ReleaseMixerLayers") ? 0 : -1; });
}
