/*
 * Registers a set of fixed photo looks, chosen by a single number, for GPU buffers and for pixel
 * memory.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = InstagramParams;
// The span starts at -1 so that the neutral grade can be chosen; 0 is already the first look, so
// it cannot serve as "off".
const Field kFields[] = {
    TESSARO_FX_INT(P, iType, -1, NAN, NAN, "look 0 to 32; any other number is the neutral grade").Span(-1.0, 32.0),
};
const Setting kGallery[] = {{"iType", 20}};

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_InstagramARGB(s[0], f, d, static_cast<P*>(r));
}

int RunImg(CTessaroEngine& e, unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, void* r) {
    return e.Img_InstagramARGB(s, sp, f, d, dp, static_cast<P*>(r));
}

const Effect kEffect{"instagram", "one of 33 fixed photo looks, alpha made opaque", 1, sizeof(P), kFields,
                     Run, kGallery, RunImg};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
