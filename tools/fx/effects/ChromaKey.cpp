/*
 * Sets up the chromakey effect: a key colour and weights decide the distance that becomes alpha,
 * and a second group of fields tunes an optional edge-cleaning pass. Run passes one source and the
 * whole record to the engine.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = ChromaKeyParams;
// Packed values keep red in the low byte, so pure red is 0x0000FF and pure blue 0xFF0000. The
// weights reuse that layout for hue, saturation and value: 0x0000FF ignores value while hue and
// saturation still count.
const Field kFields[] = {
    TESSARO_FX_INT(P, valKeyColor, 0x00FF00, 0, 0xFFFFFF, "key colour, 0xBBGGRR").Packed(),
    TESSARO_FX_INT(P, valKeyWeights, 0, 0, 0xFFFFFF, "weights 0xBBGGRR: blue hue, green saturation, red value; 255 ignores")
        .Packed(),
    TESSARO_FX_INT(P, iMinS, 0, NAN, NAN, "distance reduction, percent").Span(0.0, 100.0),
    TESSARO_FX_INT(P, iMinA, 0, NAN, NAN, "alpha floor, percent").Span(0.0, 100.0),
    TESSARO_FX_INT(P, iRange, 0, NAN, NAN, "blur width of the edge pass").Span(0.0, 64.0),
    TESSARO_FX_INT(P, iReserved6, 0, NAN, NAN, "not read").Span(0.0, 1.0),
    TESSARO_FX_INT(P, iChroma, 0, NAN, NAN, "edge chroma, percent change").Span(-100.0, 100.0),
    TESSARO_FX_INT(P, iLevelY, 0, NAN, NAN, "edge luma offset, 1/1024 of full scale").Span(-1024.0, 1024.0),
    TESSARO_FX_INT(P, iLevelA, 0, NAN, NAN, "edge alpha gain, percent change").Span(-100.0, 100.0),
    TESSARO_FX_INT(P, iReserved10, 0, NAN, NAN, "not read").Span(0.0, 1.0),
    TESSARO_FX_INT(P, iReserved11, 0, NAN, NAN, "not read").Span(0.0, 1.0),
    TESSARO_FX_INT(P, iSigma, 0, NAN, NAN, "key softness, tenths").Span(0.0, 100.0),
    TESSARO_FX_INT(P, isSpillSuppress, 0, 0, 1, "nonzero runs the edge-cleaning pass"),
    TESSARO_FX_INT(P, iReserved14, 0, NAN, NAN, "not read").Span(0.0, 1.0),
    TESSARO_FX_INT(P, iInvert, 0, 0, 1, "nonzero inverts the key alpha"),
};
// 0x404040 gives hue, saturation and value the same weight byte, 64, and iSigma 2 is a softness of
// 0.2. isSpillSuppress turns on the edge pass, whose blur width and chroma iRange and iChroma set;
// -50 halves the chroma.
const Setting kGallery[] = {{"valKeyColor", 0x00FF00}, {"valKeyWeights", 0x404040}, {"iMinS", 30},
                            {"iSigma", 2},            {"isSpillSuppress", 1},        {"iRange", 40},
                            {"iChroma", -50}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_ChromaKey(s[0], f, d, static_cast<P*>(r));
}

const Effect kEffect{"chromakey", "alpha from the HSV distance to a key colour, with edge cleaning", 1,
                     sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
