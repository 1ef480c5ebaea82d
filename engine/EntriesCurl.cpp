// Page curl: over transparent black or over a second picture, and on raw memory.
#include "effects/base/GpuEffectBase.h"
#include "engine/CallFrame.h"
#include "engine/TessaroEngine.h"
#include "kernel/EffectIds.h"

using namespace tessaro;

int CTessaroEngine::GPU_PageCurlARGB(GpuCpuBuffer* source, int fieldLayout, int, GpuCpuBuffer* destination, PageCurlParams* params) {
    return RunOverSecond(pKernel, kEffectCurl, source, nullptr, fieldLayout, destination, params);
}

int CTessaroEngine::GPU_PageCurlARGB(GpuCpuBuffer* source, GpuCpuBuffer* second, int fieldLayout, int, GpuCpuBuffer* destination, PageCurlParams* params) {
    return RunOverSecond(pKernel, kEffectCurl, source, second, fieldLayout, destination, params);
}

// The raw-memory sequence with a cleared target and a field flag per picture. As in RunPixels the
// shapes follow the call's own flags, whatever field argument a record call left in the instance.
int CTessaroEngine::Img_PageCurlARGB(unsigned char* srcPixels, tagPicProps* srcProps, tagRECT*, int dstFieldFlag, int srcFieldFlag, int, unsigned char* dstPixels, tagPicProps* dstProps, tagRECT*, PageCurlParams* params) {
    if (!srcProps || !dstProps) return -1;
    GpuCpuBuffer source = PixelRecord(*srcProps, srcFieldFlag);
    GpuCpuBuffer destination = PixelRecord(*dstProps, dstFieldFlag);
    GpuCpuBuffer* const sources[1] = {&source};
    GpuEffectBase* effect = EffectForCall(pKernel, kEffectCurl, sources, 1, -1, &destination);
    if (!effect) return -1;
    effect->SetParams(params);
    const int savedFieldArg = effect->iFieldArg;
    effect->iFieldArg = -1;
    effect->BeginCall(sources, 1);
    effect->Prepare1(&source, &destination);
    effect->UploadPixels(srcPixels, &source);
    effect->BindInput(&source);
    effect->ClearTarget();
    effect->Render();
    const int status = effect->ReadBackPixels(dstPixels, &destination);
    effect->EndCall();
    effect->iFieldArg = savedFieldArg;
    return status;
}
