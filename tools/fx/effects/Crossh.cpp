/*
 * Registers a hatched pen-drawing effect with two routes to the engine, Run for GPU buffers and
 * RunImg for plain pixel memory. Both read the same CrosshParams record, so a setting means the
 * same on either route.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = CrosshParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, iCrosshDens, 10.0, NAN, NAN, "spacing of the hatch lines, pixels").Span(0.0, 100.0),
    TESSARO_FX_FLOAT(P, iLineSize, 1.0, NAN, NAN, "thickness of a line, pixels").Span(0.0, 20.0),
};
const Setting kGallery[] = {{"iCrosshDens", 8.0}, {"iLineSize", 1.0}};

// The cast keeps a null record null, so the engine call receives the null itself.
int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_CrosshARGB(s[0], f, d, static_cast<P*>(r));
}

int RunImg(CTessaroEngine& e, unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, void* r) {
    return e.Img_CrosshARGB(s, sp, f, d, dp, static_cast<P*>(r));
}

const Effect kEffect{"crossh", "pen drawing: hatch lines by brightness, dark edges", 1, sizeof(P),
                     kFields, Run, kGallery, RunImg};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
