// The effect entry points that run the generic sequences: one line each, with the effect id and
// the result rule.
#include "engine/CallFrame.h"
#include "engine/TessaroEngine.h"
#include "kernel/EffectIds.h"

using namespace tessaro;
using R = ResultRule;

// These one-line methods share an argument order: s the source, f the field layout, d the
// destination, p the parameter record. None is checked here; the method only adds its kernel, the
// effect id and the result rule. OneSource accepts records of different types, so do not count on
// the compiler to notice an id paired with the wrong record: change both when copying a line.
int CTessaroEngine::GPU_ActBackARGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, ActBackParams* p) { return OneSource(pKernel, kEffectActBack, s, f, d, p, R::RL); }
// R0 here, where the line above has RL. Among the one-source methods RL goes to exactly the nine
// that also have an Img_ twin below (ActBack, Bokeh, Crossh, Deband, Denoise, FishEye, Geom, Glow,
// Instagram); the others take R0. The rule shapes what the host gets back, so switching it changes
// the meaning of the return value, not the picture.
int CTessaroEngine::GPU_Beauty(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, BeautyParams* p) { return OneSource(pKernel, kEffectBeauty, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_Blear(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, BlearParams* p) { return OneSource(pKernel, kEffectBlear, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_Blur(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, BlurParams* p) { return OneSource(pKernel, kEffectBlur, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_BokehARGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, BokehParams* p) { return OneSource(pKernel, kEffectBokeh, s, f, d, p, R::RL); }
// The ARGB suffix does not decide the rule: this method, GPU_SetAlphaARGB and GPU_ResizeARGB carry
// it and still take R0.
int CTessaroEngine::GPU_BorderCropARGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, BorderCropParams* p) { return OneSource(pKernel, kEffectBorderCrop, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_BrightContrRGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, BrightContrParams* p) { return OneSource(pKernel, kEffectBrightContr, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_ChromaKey(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, ChromaKeyParams* p) { return OneSource(pKernel, kEffectChromaKey, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_ColorCorrectionRGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, ColorCorrectionParams* p) { return OneSource(pKernel, kEffectColorCorr, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_ColorTemp(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, ColorTempParams* p) { return OneSource(pKernel, kEffectColorTemp, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_CrosshARGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, CrosshParams* p) { return OneSource(pKernel, kEffectCrossh, s, f, d, p, R::RL); }
int CTessaroEngine::GPU_DebandARGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, DebandParams* p) { return OneSource(pKernel, kEffectDeband, s, f, d, p, R::RL); }
int CTessaroEngine::GPU_DenoiseARGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, DenoiseParams* p) { return OneSource(pKernel, kEffectDenoise, s, f, d, p, R::RL); }
int CTessaroEngine::GPU_FishEyeARGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, FishEyeParams* p) { return OneSource(pKernel, kEffectFishEye, s, f, d, p, R::RL); }
int CTessaroEngine::GPU_GeomARGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, GeomParams* p) { return OneSource(pKernel, kEffectGeom, s, f, d, p, R::RL); }
int CTessaroEngine::GPU_GlowARGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, GlowParams* p) { return OneSource(pKernel, kEffectGlow, s, f, d, p, R::RL); }
int CTessaroEngine::GPU_HalfTone(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, HalfToneParams* p) { return OneSource(pKernel, kEffectHalfTone, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_HueShift(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, HueShiftParams* p) { return OneSource(pKernel, kEffectHueShift, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_InstagramARGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, InstagramParams* p) { return OneSource(pKernel, kEffectInstagram, s, f, d, p, R::RL); }
// The setting arrives as a plain int, so the effect is handed the address of this call's own copy.
// That address dies when the method returns, so nothing behind OneSource may keep it for a later
// call.
int CTessaroEngine::GPU_Invert(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, int invert) { return OneSource(pKernel, kEffectInvert, s, f, d, &invert, R::R0); }
int CTessaroEngine::GPU_LumaKey(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, LumaKeyParams* p) { return OneSource(pKernel, kEffectLumaKey, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_MatEffect(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, MatEffectParams* p) { return OneSource(pKernel, kEffectMatEffect, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_Mosaic(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, MosaicParams* p) { return OneSource(pKernel, kEffectMosaic, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_OldMovie(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, OldMovieParams* p) { return OneSource(pKernel, kEffectOldMovie, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_ProcAmpRGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, ProcAmpParams* p) { return OneSource(pKernel, kEffectProcAmp, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_SetAlphaARGB(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, SetAlphaParams* p) { return OneSource(pKernel, kEffectSetAlpha, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_Shadow(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, ShadowParams* p) { return OneSource(pKernel, kEffectShadow, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_SwapXY(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, SwapXYParams* p) { return OneSource(pKernel, kEffectSwapXY, s, f, d, p, R::R0); }
int CTessaroEngine::GPU_Vignette(GpuCpuBuffer* s, int f, GpuCpuBuffer* d, VignetteParams* p) { return OneSource(pKernel, kEffectVignette, s, f, d, p, R::R0); }
// No class is registered under the resize id, so both resize entry points give -1.
int CTessaroEngine::GPU_ResizeARGB(GpuCpuBuffer* s, GpuCpuBuffer* d, int f, int) { return OneSource(pKernel, kEffectResize, s, f, d, nullptr, R::R0); }

// The sources travel as a stack array plus a count, and the two must agree: a count of 3 with this
// array would read past its end. The array order is the host's argument order, first then second,
// and swapping the entries would swap the roles of the two pictures. The array itself is gone
// after the return.
int CTessaroEngine::GPU_Mask(GpuCpuBuffer* a, GpuCpuBuffer* b, int f, GpuCpuBuffer* d, MaskParams* p) { GpuCpuBuffer* s[] = {a, b}; return RunSources(pKernel, kEffectMask, s, 2, f, d, p, R::R0); }
int CTessaroEngine::GPU_HypMask(GpuCpuBuffer* a, GpuCpuBuffer* b, int f, GpuCpuBuffer* d, HypMaskParams* p) { GpuCpuBuffer* s[] = {a, b}; return RunSources(pKernel, kEffectHypMask, s, 2, f, d, p, R::R0); }
// Three sources, so the count is 3. Unlike the two mask calls above, this one takes RL, the rule
// GPU_ConstMixARGB also uses.
int CTessaroEngine::GPU_MixAlphaWipeARGB(GpuCpuBuffer* a, GpuCpuBuffer* b, GpuCpuBuffer* c, int f, GpuCpuBuffer* d, AlphaWipeParams* p) { GpuCpuBuffer* s[] = {a, b, c}; return RunSources(pKernel, kEffectAlphaWipe, s, 3, f, d, p, R::RL); }

// The raw-memory methods use the same effect id and record type as their GPU_ twins, so a change
// to ActBackParams reaches both routes. Each pixel pointer is followed by the properties that
// describe it, and the single f serves source and destination alike; the perspective and page curl
// versions take one flag for each picture instead. No result rule is passed, since RunPixels has
// no argument for one.
int CTessaroEngine::Img_ActBackARGB(unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, ActBackParams* p) { return RunPixels(pKernel, kEffectActBack, s, sp, f, d, dp, p); }
int CTessaroEngine::Img_BokehARGB(unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, BokehParams* p) { return RunPixels(pKernel, kEffectBokeh, s, sp, f, d, dp, p); }
int CTessaroEngine::Img_CrosshARGB(unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, CrosshParams* p) { return RunPixels(pKernel, kEffectCrossh, s, sp, f, d, dp, p); }
int CTessaroEngine::Img_DebandARGB(unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, DebandParams* p) { return RunPixels(pKernel, kEffectDeband, s, sp, f, d, dp, p); }
int CTessaroEngine::Img_DenoiseARGB(unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, DenoiseParams* p) { return RunPixels(pKernel, kEffectDenoise, s, sp, f, d, dp, p); }
int CTessaroEngine::Img_FishEyeARGB(unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, FishEyeParams* p) { return RunPixels(pKernel, kEffectFishEye, s, sp, f, d, dp, p); }
int CTessaroEngine::Img_GeomARGB(unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, GeomParams* p) { return RunPixels(pKernel, kEffectGeom, s, sp, f, d, dp, p); }
int CTessaroEngine::Img_GlowARGB(unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, GlowParams* p) { return RunPixels(pKernel, kEffectGlow, s, sp, f, d, dp, p); }
int CTessaroEngine::Img_InstagramARGB(unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, InstagramParams* p) { return RunPixels(pKernel, kEffectInstagram, s, sp, f, d, dp, p); }
// The host's order differs from the other Img_ methods: both pixel pointers come first, then both
// property records. The call pairs them up again as s with sp and d with dp; passing them straight
// through would describe each picture with the wrong record. The rectangles and the last int are
// unnamed and have no effect, and there is no parameter record to hand on.
int CTessaroEngine::Img_ResizeARGB(unsigned char* s, unsigned char* d, tagPicProps* sp, tagPicProps* dp, tagRECT*, tagRECT*, int f, int) { return RunPixels(pKernel, kEffectResize, s, sp, f, d, dp, nullptr); }
