/*
 * Describes the actback effect as data plus two thin calls. kFields lists the members of the
 * parameter record, kGallery holds sample values, and Run and RunImg hand the same record type to
 * the engine, one with GPU buffers, the other with plain memory and picture properties.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

using P = ActBackParams;
const Field kFields[] = {
    TESSARO_FX_INT(P, iType, 0, 0, 18,
                   "look: 0 gradient, 1 rings, 2 wave lines, 3 plasma, 4 waves, 5 blocks, 6 star warp, "
                   "7 tunnel, 8 noise circles, 9 fly-over, 10 radial deformation, 11 spiral, 12 text mode, "
                   "13 line grid, 14 CRT, 15 night vision, 16 rays, 17 fractal flight, 18 TV tube"),
    TESSARO_FX_DOUBLE(P, curTime, 0.0, NAN, NAN, "time in milliseconds, frame and first field")
        .Time(TimeUnit::Milliseconds).Span(0.0, 3600000.0),
    TESSARO_FX_DOUBLE(P, curTimeField2, 0.0, NAN, NAN, "time in milliseconds, second field")
        .Time(TimeUnit::Milliseconds, true).Span(0.0, 3600000.0),
};
// Look 8 at 5 seconds, with the second field 20 ms after the first.
const Setting kGallery[] = {{"iType", 8}, {"curTime", 5000}, {"curTimeField2", 5020}};

// r must point to an ActBackParams, as the cast from void* checks nothing.
int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    return e.GPU_ActBackARGB(s[0], f, d, static_cast<P*>(r));
}

int RunImg(CTessaroEngine& e, unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, void* r) {
    return e.Img_ActBackARGB(s, sp, f, d, dp, static_cast<P*>(r));
}

const Effect kEffect{"actback", "animated procedural backgrounds, some textured with the picture", 1,
                     sizeof(P), kFields, Run, kGallery, RunImg};
// Must stay below kEffect: objects in one source file are initialised in order of definition.
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
