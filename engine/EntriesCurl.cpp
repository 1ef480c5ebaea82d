// Page curl: over transparent black or over a second picture, and on raw memory.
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

// The raw-memory sequence with a cleared target and a field flag per picture.
int CTessaroEngine::Img_PageCurlARGB(unsigned char* srcPixels, tagPicProps* srcProps, tagRECT*, int dstFieldFlag, int srcFieldFlag, int, unsigned char* dstPixels, tagPicProps* dstProps, tagRECT*, PageCurlParams* params) {
    return RunPixelsCleared(pKernel, kEffectCurl, srcPixels, srcProps, srcFieldFlag, dstPixels, dstProps, dstFieldFlag, params);
}
