// Picture in picture: over transparent black or over a second picture, and on raw memory.
#include "effects/base/GpuEffectBase.h"
#include "engine/CallFrame.h"
#include "engine/TessaroEngine.h"
#include "kernel/EffectIds.h"

using namespace tessaro;

int CTessaroEngine::GPU_PerspectiveCoeffARGB(GpuCpuBuffer* source, int fieldLayout, int, GpuCpuBuffer* destination, PerspectiveParams* params) {
    return RunOverSecond(pKernel, kEffectPip, source, nullptr, fieldLayout, destination, params);
}

int CTessaroEngine::GPU_PerspectiveCoeffARGB(GpuCpuBuffer* source, GpuCpuBuffer* second, int fieldLayout, int, GpuCpuBuffer* destination, PerspectiveParams* params) {
    return RunOverSecond(pKernel, kEffectPip, source, second, fieldLayout, destination, params);
}

namespace {

// Raw memory through the record transfers: the destination's field flag is the call's field
// argument, and the result is read back as from a record (bytes 0 and 2 of every pixel swapped).
int PerspectivePixels(TessaroKernel* kernel, unsigned char* srcPixels, tagPicProps* srcProps, int dstFieldFlag,
                      int srcFieldFlag, unsigned char* dstPixels, tagPicProps* dstProps, PerspectiveParams* params) {
    if (!srcProps || !dstProps) return MissingProps(kernel, kEffectPip);
    GpuCpuBuffer source = PixelRecord(*srcProps, srcFieldFlag);
    GpuCpuBuffer destination = PixelRecord(*dstProps, dstFieldFlag);
    GpuCpuBuffer* const sources[1] = {&source};
    GpuEffectBase* effect = EffectForCall(kernel, kEffectPip, sources, 1, dstFieldFlag, &destination);
    if (!effect) return -1;
    // The memory copy is the current one; each picture's memory holds its own size.
    source.pPixels = srcPixels;
    source.iVersion = 1;
    source.iCpuVersion = 1;
    source.iCpuSize = source.iWidth * source.iHeight * 4;
    destination.pPixels = dstPixels;
    destination.iCpuSize = destination.iWidth * destination.iHeight * 4;
    destination.isReadBack = 1;
    effect->SetParams(params);
    effect->iFieldArg = dstFieldFlag;
    effect->BeginCall(sources, 1);
    effect->Prepare1(&source, &destination);
    effect->UploadInput(&source);
    effect->BindInput(&source);
    effect->ClearTarget();
    effect->Render();
    return FinishCall(effect, &destination, ResultRule::RL);
}

}  // namespace

int CTessaroEngine::Img_PerspectiveCoeffARGB(unsigned char* srcPixels, tagPicProps* srcProps, tagRECT*, int dstFieldFlag, int srcFieldFlag, int, unsigned char* dstPixels, tagPicProps* dstProps, tagRECT*, PerspectiveParams* params) {
    return Guarded(pKernel, "effect", kEffectPip, [&] {
        return PerspectivePixels(pKernel, srcPixels, srcProps, dstFieldFlag, srcFieldFlag, dstPixels, dstProps, params);
    });
}
