#include "engine/CallFrame.h"

#include "effects/base/GpuEffectBase.h"
#include "kernel/TessaroKernel.h"

namespace tessaro {

GpuEffectBase* EffectForCall(TessaroKernel* kernel, int id, GpuCpuBuffer* const* sources, int count,
                             int fieldLayout, const GpuCpuBuffer* destination) {
    if (!kernel) return nullptr;
    // Without a current context every GL call would abort the process; in another engine's
    // context the effect's objects would be made where they do not belong.
    if (kernel->CheckCurrentContext() != 0) return nullptr;
    GpuEffectBase* effect = kernel->GetEffect(id);
    if (!effect) return nullptr;
    const int maxSize = kernel->MaxTextureSize();
    for (int i = 0; i < count; ++i) {
        if (!IsValidRecord(sources[i], fieldLayout, maxSize)) return nullptr;
    }
    if (!IsValidRecord(destination, fieldLayout, maxSize)) return nullptr;
    return effect;
}

int FinishCall(GpuEffectBase* effect, GpuCpuBuffer* destination, ResultRule rule) {
    const int status = destination->isReadBack == 0 ? effect->PublishResult(destination)
                                                    : effect->ReadBack(destination);
    effect->EndCall();
    return rule == ResultRule::RL ? status : 0;
}

int RunSources(TessaroKernel* kernel, int id, GpuCpuBuffer* const* sources, int count,
               int fieldLayout, GpuCpuBuffer* destination, const void* params, ResultRule rule) {
    GpuEffectBase* effect = EffectForCall(kernel, id, sources, count, fieldLayout, destination);
    if (!effect) return -1;
    effect->SetParams(params);
    effect->iFieldArg = fieldLayout;
    effect->BeginCall(sources, count);
    switch (count) {
    case 1:
        effect->Prepare1(sources[0], destination);
        effect->UploadInput(sources[0]);
        effect->BindInput(sources[0]);
        break;
    case 2:
        effect->Prepare2(sources[0], sources[1], destination);
        effect->UploadInputs2(sources[0], sources[1]);
        effect->BindInputs2(sources[0], sources[1]);
        break;
    default:
        effect->Prepare3(sources[0], sources[1], sources[2], destination);
        effect->UploadInputs3(sources[0], sources[1], sources[2]);
        effect->BindInputs3(sources[0], sources[1], sources[2]);
        break;
    }
    effect->Render();
    return FinishCall(effect, destination, rule);
}

GpuCpuBuffer PixelRecord(const tagPicProps& props, int isInterlaced) {
    GpuCpuBuffer r;
    ResetRecord(&r);
    r.iWidth = props.iWidth;
    r.iHeight = props.iHeight;
    r.isInterlaced = isInterlaced;
    return r;
}

namespace {

int RawMemorySequence(TessaroKernel* kernel, int id, unsigned char* srcPixels,
                      const tagPicProps* srcProps, int srcFieldFlag, unsigned char* dstPixels,
                      const tagPicProps* dstProps, int dstFieldFlag, const void* params, bool clear) {
    if (!srcProps || !dstProps) return -1;
    GpuCpuBuffer source = PixelRecord(*srcProps, srcFieldFlag);
    GpuCpuBuffer destination = PixelRecord(*dstProps, dstFieldFlag);
    GpuCpuBuffer* const sources[1] = {&source};
    // The shapes follow the call's own flags, so targets and transfers agree whatever field
    // argument a record call left in the instance.
    GpuEffectBase* effect = EffectForCall(kernel, id, sources, 1, -1, &destination);
    if (!effect) return -1;
    effect->SetParams(params);
    const int savedFieldArg = effect->iFieldArg;
    effect->iFieldArg = -1;
    effect->BeginCall(sources, 1);
    effect->Prepare1(&source, &destination);
    effect->UploadPixels(srcPixels, &source);
    effect->BindInput(&source);
    if (clear) effect->ClearTarget();
    effect->Render();
    const int status = effect->ReadBackPixels(dstPixels, &destination);
    effect->EndCall();
    effect->iFieldArg = savedFieldArg;
    return status;
}

}  // namespace

int RunPixels(TessaroKernel* kernel, int id, unsigned char* srcPixels, const tagPicProps* srcProps,
              int fieldFlag, unsigned char* dstPixels, const tagPicProps* dstProps,
              const void* params) {
    return RawMemorySequence(kernel, id, srcPixels, srcProps, fieldFlag, dstPixels, dstProps,
                             fieldFlag, params, false);
}

int RunPixelsCleared(TessaroKernel* kernel, int id, unsigned char* srcPixels,
                     const tagPicProps* srcProps, int srcFieldFlag, unsigned char* dstPixels,
                     const tagPicProps* dstProps, int dstFieldFlag, const void* params) {
    return RawMemorySequence(kernel, id, srcPixels, srcProps, srcFieldFlag, dstPixels, dstProps,
                             dstFieldFlag, params, true);
}

int RunOverSecond(TessaroKernel* kernel, int id, GpuCpuBuffer* source, GpuCpuBuffer* second,
                  int fieldLayout, GpuCpuBuffer* destination, const void* params) {
    GpuCpuBuffer* const sources[2] = {source, second};
    const int count = second ? 2 : 1;
    GpuEffectBase* effect = EffectForCall(kernel, id, sources, count, fieldLayout, destination);
    if (!effect) return -1;
    effect->SetParams(params);
    effect->iFieldArg = fieldLayout;
    effect->BeginCall(sources, count);
    if (second) {
        effect->Prepare2(source, second, destination);
        effect->UploadInputs2(source, second);
        effect->BindInput(source);
        effect->BindInputs3(nullptr, second, nullptr);
        effect->ClearTarget();
        effect->RenderSecond();
    } else {
        effect->Prepare1(source, destination);
        effect->UploadInput(source);
        effect->BindInput(source);
        effect->ClearTarget();
    }
    effect->Render();
    return FinishCall(effect, destination, ResultRule::RL);
}

}  // namespace tessaro
