// TessaroEngine: video and still-image effects on the GPU. This is the one header a host includes.
//
// Typical use, on the thread that renders:
//   CTessaroEngine engine;
//   engine.Gpu_InitEngine(0, 0, 0, hInstance);
//   engine.SelectCurContext();
//   engine.GPU_Invert(&source, -1, &destination, 1);
//   engine.ReleaseCurContext();
//   engine.Gpu_ReleaseEngine();
#pragma once

#include "engine/TessaroExport.h"
#include "engine/TessaroRecords.h"
#include "engine/params/ActBackParams.h"
#include "engine/params/AlphaWipeParams.h"
#include "engine/params/BeautyParams.h"
#include "engine/params/BlearParams.h"
#include "engine/params/BlurParams.h"
#include "engine/params/BokehParams.h"
#include "engine/params/BorderCropParams.h"
#include "engine/params/BrightContrParams.h"
#include "engine/params/ChromaKeyParams.h"
#include "engine/params/ColorCorrectionParams.h"
#include "engine/params/ColorTempParams.h"
#include "engine/params/ConvertAndScaleParams.h"
#include "engine/params/CrosshParams.h"
#include "engine/params/DebandParams.h"
#include "engine/params/DenoiseParams.h"
#include "engine/params/FishEyeParams.h"
#include "engine/params/GeomParams.h"
#include "engine/params/GlowParams.h"
#include "engine/params/HalfToneParams.h"
#include "engine/params/HueShiftParams.h"
#include "engine/params/HypMaskParams.h"
#include "engine/params/InstagramParams.h"
#include "engine/params/LumaKeyParams.h"
#include "engine/params/LutParams.h"
#include "engine/params/MaskParams.h"
#include "engine/params/MatEffectParams.h"
#include "engine/params/MixLayersData.h"
#include "engine/params/MosaicParams.h"
#include "engine/params/OldMovieParams.h"
#include "engine/params/PageCurlParams.h"
#include "engine/params/PerspectiveParams.h"
#include "engine/params/ProcAmpParams.h"
#include "engine/params/SetAlphaParams.h"
#include "engine/params/ShadowParams.h"
#include "engine/params/SwapXYParams.h"
#include "engine/params/VignetteParams.h"

namespace tessaro {
// Declared only, which is enough for the private pointer below; a host needs no kernel header. The
// kernel is deleted in the .cpp, where the type is complete.
class TessaroKernel;
}

// Statuses: 0 success; -1 engine, effect, record or current GL context missing; Gpu_InitEngine
// adds -2 (kernel creation failed) and -3 (capability test failed). Entry points whose result is
// their final read-back return 0 or the bitwise OR of the GL error codes met while reading back.
class TESSARO_API CTessaroEngine {
public:
    // Sets three null pointers and does no GPU work. Until Gpu_InitEngine has made a kernel, the
    // context, message and test methods return -1.
    CTessaroEngine();
    // Releases the kernel if the host has not done so already.
    ~CTessaroEngine();
    // The engine owns its kernel, so a copy would end in the same kernel being deleted twice.
    CTessaroEngine(const CTessaroEngine&) = delete;
    CTessaroEngine& operator=(const CTessaroEngine&) = delete;

    // Lifecycle, context and diagnostics.
    int Gpu_InitEngine(int, int, int, HINSTANCE hInstance);
    // Returns 0 even when there is nothing to release. The share partner set below is kept, so a
    // later Gpu_InitEngine uses it again.
    int Gpu_ReleaseEngine();
    // Returns 1 or 0, never a negative status, and needs no earlier init.
    int isGpuEnabled();
    // Call it before Gpu_InitEngine, on the engine that is to join, with a partner that is already
    // initialised. The partner is not owned. Null turns sharing off for the next init.
    void SetShareListsInstance(CTessaroEngine* other);
    int SelectCurContext();
    int ReleaseCurContext();
    // Returns 0 whenever a kernel exists, so 0 does not mean that an error was recorded. It also
    // works after a failed init, because the kernel is kept.
    int GetErrMsg(char* buf, int size);
    // Reports what the capability test found, which is where to look after Gpu_InitEngine returned
    // -3.
    int GetTestMsg(char* buf, int size);
    int MakeTest(int test);

    // One source. fieldLayout: > 0 fields side by side, 0 frames, < 0 each record's isInterlaced.
    int GPU_ActBackARGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, ActBackParams* params);
    int GPU_Beauty(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, BeautyParams* params);
    int GPU_Blear(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, BlearParams* params);
    int GPU_Blur(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, BlurParams* params);
    int GPU_BokehARGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, BokehParams* params);
    int GPU_BorderCropARGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, BorderCropParams* params);
    int GPU_BrightContrRGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, BrightContrParams* params);
    int GPU_ChromaKey(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, ChromaKeyParams* params);
    int GPU_ColorCorrectionRGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, ColorCorrectionParams* params);
    int GPU_ColorTemp(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, ColorTempParams* params);
    int GPU_ConvertAndScale(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, ConvertAndScaleParams* params);
    int GPU_CrosshARGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, CrosshParams* params);
    int GPU_DebandARGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, DebandParams* params);
    int GPU_DenoiseARGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, DenoiseParams* params);
    int GPU_FishEyeARGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, FishEyeParams* params);
    // GeomParams takes 48 + 8 + 64 = 120 bytes on both x86 and x64. A host fills these records
    // itself, so a changed size or field order breaks hosts built with the older header; the
    // asserts at the end of this header catch a size change only.
    int GPU_GeomARGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, GeomParams* params);
    int GPU_GlowARGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, GlowParams* params);
    int GPU_HalfTone(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, HalfToneParams* params);
    int GPU_HueShift(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, HueShiftParams* params);
    int GPU_InstagramARGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, InstagramParams* params);
    int GPU_Invert(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, int invert);
    int GPU_LumaKey(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, LumaKeyParams* params);
    int GPU_MatEffect(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, MatEffectParams* params);
    int GPU_Mosaic(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, MosaicParams* params);
    int GPU_OldMovie(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, OldMovieParams* params);
    int GPU_ProcAmpRGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, ProcAmpParams* params);
    int GPU_SetAlphaARGB(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, SetAlphaParams* params);
    int GPU_Shadow(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, ShadowParams* params);
    int GPU_SwapXY(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, SwapXYParams* params);
    int GPU_Vignette(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination, VignetteParams* params);
    // Here the destination comes before fieldLayout, unlike the other one-source methods. The last
    // argument is ignored.
    int GPU_ResizeARGB(GpuCpuBuffer* source, GpuCpuBuffer* destination, int fieldLayout, int reserved);

    // Two and three sources.
    int GPU_Mask(GpuCpuBuffer* first, GpuCpuBuffer* second, int fieldLayout, GpuCpuBuffer* destination, MaskParams* params);
    int GPU_HypMask(GpuCpuBuffer* first, GpuCpuBuffer* second, int fieldLayout, GpuCpuBuffer* destination, HypMaskParams* params);
    // The second record is the float table, not a picture. fieldLayout applies to the first record
    // and the destination, while the table is checked as a frame. If its iCpuSize states too
    // little memory for its width and height, the call fails before the effect is given its
    // parameters.
    int GPU_Lut(GpuCpuBuffer* first, GpuCpuBuffer* second, int fieldLayout, GpuCpuBuffer* destination, LutParams* params);
    // Progress and style are packed into a record local to the call, so the host has none to keep
    // alive.
    int GPU_ConstMixARGB(GpuCpuBuffer* first, GpuCpuBuffer* second, int fieldLayout, GpuCpuBuffer* destination, float progress, int style);
    int GPU_MixAlphaWipeARGB(GpuCpuBuffer* first, GpuCpuBuffer* second, GpuCpuBuffer* third, int fieldLayout, GpuCpuBuffer* destination, AlphaWipeParams* params);

    // Effects with a call sequence of their own.
    int GPU_PerspectiveCoeffARGB(GpuCpuBuffer* source, int fieldLayout, int reserved, GpuCpuBuffer* destination, PerspectiveParams* params);
    // A null second gives the same call as the overload above. The reserved argument is ignored in
    // both.
    int GPU_PerspectiveCoeffARGB(GpuCpuBuffer* source, GpuCpuBuffer* second, int fieldLayout, int reserved, GpuCpuBuffer* destination, PerspectiveParams* params);
    int GPU_PageCurlARGB(GpuCpuBuffer* source, int fieldLayout, int reserved, GpuCpuBuffer* destination, PageCurlParams* params);
    // As with the perspective pair, the shorter overload is this call with a null second picture.
    int GPU_PageCurlARGB(GpuCpuBuffer* source, GpuCpuBuffer* second, int fieldLayout, int reserved, GpuCpuBuffer* destination, PageCurlParams* params);

    // Raw memory, byte order kept.
    int Img_ActBackARGB(unsigned char* srcPixels, tagPicProps* srcProps, int fieldLayout, unsigned char* dstPixels, tagPicProps* dstProps, ActBackParams* params);
    int Img_BokehARGB(unsigned char* srcPixels, tagPicProps* srcProps, int fieldLayout, unsigned char* dstPixels, tagPicProps* dstProps, BokehParams* params);
    int Img_CrosshARGB(unsigned char* srcPixels, tagPicProps* srcProps, int fieldLayout, unsigned char* dstPixels, tagPicProps* dstProps, CrosshParams* params);
    int Img_DebandARGB(unsigned char* srcPixels, tagPicProps* srcProps, int fieldLayout, unsigned char* dstPixels, tagPicProps* dstProps, DebandParams* params);
    int Img_DenoiseARGB(unsigned char* srcPixels, tagPicProps* srcProps, int fieldLayout, unsigned char* dstPixels, tagPicProps* dstProps, DenoiseParams* params);
    int Img_FishEyeARGB(unsigned char* srcPixels, tagPicProps* srcProps, int fieldLayout, unsigned char* dstPixels, tagPicProps* dstProps, FishEyeParams* params);
    int Img_GeomARGB(unsigned char* srcPixels, tagPicProps* srcProps, int fieldLayout, unsigned char* dstPixels, tagPicProps* dstProps, GeomParams* params);
    int Img_GlowARGB(unsigned char* srcPixels, tagPicProps* srcProps, int fieldLayout, unsigned char* dstPixels, tagPicProps* dstProps, GlowParams* params);
    int Img_InstagramARGB(unsigned char* srcPixels, tagPicProps* srcProps, int fieldLayout, unsigned char* dstPixels, tagPicProps* dstProps, InstagramParams* params);
    // The destination's field flag comes before the source's, although the source's memory comes
    // first; both are ints, so swapped flags still compile. Both property records are required.
    // Each picture is taken as width * height * 4 bytes without row padding, so 1920 x 1080 needs
    // 8,294,400 bytes. The rectangles and the reserved argument are ignored.
    int Img_PerspectiveCoeffARGB(unsigned char* srcPixels, tagPicProps* srcProps, tagRECT* srcRect, int dstFieldFlag, int srcFieldFlag, int reserved, unsigned char* dstPixels, tagPicProps* dstProps, tagRECT* dstRect, PerspectiveParams* params);
    // Takes its flags in the same order, destination first, and likewise ignores both rectangles
    // and the reserved argument.
    int Img_PageCurlARGB(unsigned char* srcPixels, tagPicProps* srcProps, tagRECT* srcRect, int dstFieldFlag, int srcFieldFlag, int reserved, unsigned char* dstPixels, tagPicProps* dstProps, tagRECT* dstRect, PageCurlParams* params);
    // Both pixel pointers come first here, then both property records, so arguments copied from
    // another Img_ call need reordering.
    int Img_ResizeARGB(unsigned char* srcPixels, unsigned char* dstPixels, tagPicProps* srcProps, tagPicProps* dstProps, tagRECT* srcRect, tagRECT* dstRect, int fieldLayout, int reserved);

    // Layer mixer (begin, add layers, get or end), one sequence at a time per engine.
    int Mix_InitMixerLayers(MixLayersData* data, int fieldLayout);
    // The field layout is given here for the frame; the calls that follow take only the data
    // record. As in each Mix_ call, the kernel's context or a share partner's must be current. A
    // null record gives -1 in begin, add, get and end.
    int Mix_BeginMixLayer(MixLayersData* data, int fieldLayout);
    // Call once per layer, starting with the bottom one; the order of the calls is the stacking
    // order.
    int Mix_AddMixLayer(MixLayersData* data);
    // Optional: hands the composite on while it is still on the GPU, whereas Mix_EndMixLayer reads
    // it back.
    int Mix_GetMixLayer(MixLayersData* data);
    int Mix_EndMixLayer(MixLayersData* data);
    // Ignores its record and frees nothing, so a host may go on mixing afterwards. It still looks
    // up the mixer, and so returns -1 without a kernel or a current context.
    int Mix_ReleaseMixerLayers(MixLayersData* data);

private:
    // Not owned, and read only while Gpu_InitEngine runs.
    CTessaroEngine* pShareWith;
    // Owned. Null before init and after release, and replaced by each further init.
    tessaro::TessaroKernel* pKernel;
    // The host allocates this object, so its size is part of the binary interface: three
    // pointer-sized members, 12 bytes on x86 and 24 on x64. Another member or a first virtual
    // method would change that and trip the assert in RecordSizes.h.
    HINSTANCE hInstance;
};

#include "engine/RecordSizes.h"
