// The effect ids of the registry: one effect class each. Ids not listed here name no class.
#pragma once

namespace tessaro {

enum EffectId : int {
    kEffectResize = 1,  // asked for by the resize entry points; no class is registered under it
    kEffectPip = 2,
    kEffectCurl = 3,
    kEffectGlow = 4,
    kEffectBlur = 5,
    kEffectBokeh = 6,
    kEffectCrossh = 7,
    kEffectActBack = 8,
    kEffectGeom = 9,
    kEffectInstagram = 10,
    kEffectFishEye = 11,
    kEffectDeband = 12,
    kEffectDenoise = 13,
    kEffectSetAlpha = 14,
    kEffectBorderCrop = 15,
    kEffectColorCorr = 16,
    kEffectProcAmp = 17,
    kEffectBrightContr = 18,
    kEffectSwapXY = 19,
    kEffectOldMovie = 20,
    kEffectHalfTone = 21,
    kEffectInvert = 22,
    kEffectMask = 23,
    kEffectHypMask = 24,
    kEffectMatEffect = 25,
    kEffectShadow = 26,
    kEffectChromaKey = 27,
    kEffectMosaic = 28,
    kEffectConvAndScale = 29,
    kEffectHueShift = 30,
    kEffectColorTemp = 31,
    kEffectLut = 32,
    kEffectVignette = 33,
    kEffectBlear = 34,
    kEffectLumaKey = 35,
    kEffectBeauty = 36,
    kEffectMix2Levels = 50,
    kEffectAlphaWipe = 51,
    kEffectMixLevels = 102,
};

}  // namespace tessaro
