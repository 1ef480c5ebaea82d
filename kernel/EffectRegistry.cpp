// The registry: one lazily made instance per effect id and kernel.
#include "kernel/EffectRegistry.h"

#include "effects/base/GpuEffectBase.h"
#include "kernel/TessaroKernel.h"
#include "platform/Platform.h"

namespace tessaro {
namespace {

constexpr int kMaxId = kEffectMixLevels;

EffectFactory* Factories() {
    static EffectFactory factories[kMaxId + 1] = {};
    return factories;
}

// Teardown destroys the instances in this order.
const int kReleaseOrder[TessaroKernel::kSlots] = {
    kEffectPip, kEffectCurl, kEffectGlow, kEffectBokeh, kEffectCrossh, kEffectGeom,
    kEffectActBack, kEffectInstagram, kEffectFishEye, kEffectDenoise, kEffectDeband,
    kEffectMixLevels, kEffectMix2Levels, kEffectAlphaWipe, kEffectSetAlpha, kEffectBorderCrop,
    kEffectColorCorr, kEffectProcAmp, kEffectBrightContr, kEffectSwapXY, kEffectOldMovie,
    kEffectInvert, kEffectHalfTone, kEffectMask, kEffectHypMask, kEffectMatEffect, kEffectMosaic,
    kEffectConvAndScale, kEffectShadow, kEffectBlur, kEffectChromaKey, kEffectHueShift,
    kEffectLumaKey, kEffectBeauty, kEffectColorTemp, kEffectLut, kEffectVignette, kEffectBlear,
};

}  // namespace

EffectRegistration::EffectRegistration(int id, EffectFactory make) {
    if (id > 0 && id <= kMaxId) Factories()[id] = make;
}

EffectFactory FactoryOf(int id) { return id > 0 && id <= kMaxId ? Factories()[id] : nullptr; }

int TessaroKernel::SlotOf(int id) {
    if (id >= kEffectPip && id <= kEffectBeauty) return id - kEffectPip;
    if (id == kEffectMix2Levels) return 35;
    if (id == kEffectAlphaWipe) return 36;
    if (id == kEffectMixLevels) return 37;
    return -1;
}

GpuEffectBase* TessaroKernel::GetEffect(int id) {
    if (!HasWindow() || id == 0) return nullptr;
    const int slot = SlotOf(id);
    if (slot < 0) return nullptr;
    EffectFactory make = FactoryOf(id);
    if (!make) return nullptr;
    // Released also when an effect's construction throws.
    struct Held {
        SemLock& lock;
        ~Held() { lock.Release(); }
    };
    registryLock.Acquire();
    const Held held{registryLock};
    if (!effects[slot]) effects[slot] = make();
    GpuEffectBase* effect = effects[slot];
    if (effect) effect->Attach(this, NativeContext());
    return effect;
}

int TessaroKernel::ReleaseAll() {
    // The instances free their GL objects in the kernel's own context; the caller's context is
    // current again afterwards, unless it was the kernel's, which goes with the kernel.
    const platform::CurrentContext caller = platform::CurrentContext::Save();
    const bool callerIsOwn = surface && surface->IsCurrent();
    const bool haveContext = surface && surface->HasContext() && surface->MakeCurrent();
    registryLock.Acquire();
    for (int id : kReleaseOrder) {
        GpuEffectBase*& effect = effects[SlotOf(id)];
        if (!effect) continue;
        if (!haveContext) effect->ForgetGlObjects();
        delete effect;
        effect = nullptr;
    }
    registryLock.Release();
    DestroyContextAndWindow();
    if (!callerIsOwn) caller.Restore();
    return 0;
}

}  // namespace tessaro
