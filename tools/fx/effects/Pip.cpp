/*
 * Registers picture in picture: the first source is turned, shifted and scaled in space over the
 * second. As the engine's PerspectiveParams wants two elements per value, the tool edits a
 * PipRecord of single floats, and Expand doubles them just before each engine call. Both runners
 * share Expand, so GPU and pixel-memory output use the same placement.
 */
#include "tools/fx/EffectTable.h"

namespace tessaro::fx {
namespace {

// The record holds a pair of doubles per value (frame and field 2, field 1); the tool sets both
// elements of a pair from one value, so frames and fields are placed alike.
struct PipRecord {
    // The units differ within the record: X and Y rotation are in thousandths of a radian, Z in
    // whole radians. A quarter turn is about 1571 for dblRotX but 1.571 for dblRotZ.
    float dblRotX;
    float dblRotY;
    float dblRotZ;
    // Equal numbers shift by different shares: 300 is a quarter of the width here but half the
    // height in dblPosY.
    float dblPosX;
    float dblPosY;
    float dblDistance;
    float dblScaleX;
    float dblScaleY;
    float dblPerspective;
};

const Field kFields[] = {
    TESSARO_FX_FLOAT(PipRecord, dblRotX, 0.0, NAN, NAN, "tilt about the X axis, 1000 x radians")
        .Span(-3142.0, 3142.0),
    TESSARO_FX_FLOAT(PipRecord, dblRotY, 0.0, NAN, NAN, "turn about the Y axis, 1000 x radians")
        .Span(-3142.0, 3142.0),
    TESSARO_FX_FLOAT(PipRecord, dblRotZ, 0.0, NAN, NAN, "turn about the viewing axis, radians").Span(-3.1416, 3.1416),
    TESSARO_FX_FLOAT(PipRecord, dblPosX, 0.0, NAN, NAN, "horizontal shift, 300 = a quarter of the width")
        .Span(-1200.0, 1200.0),
    TESSARO_FX_FLOAT(PipRecord, dblPosY, 0.0, NAN, NAN, "vertical shift, 300 = half the height").Span(-600.0, 600.0),
    TESSARO_FX_FLOAT(PipRecord, dblDistance, 1.0, NAN, NAN, "viewing distance, 2 = half size").Span(0.0, 10.0),
    TESSARO_FX_FLOAT(PipRecord, dblScaleX, 1.0, NAN, NAN, "horizontal scale").Span(0.0, 4.0),
    TESSARO_FX_FLOAT(PipRecord, dblScaleY, 1.0, NAN, NAN, "vertical scale").Span(0.0, 4.0),
    TESSARO_FX_FLOAT(PipRecord, dblPerspective, 0.0, NAN, NAN, "perspective strength, 50 degrees of view per unit")
        .Span(0.0, 3.0),
};
// A dblPosX of 60 is 60 / 1200 = 0.05 of the width, 96 pixels of 1920. Distance 1.6 shrinks the
// picture to 1 / 1.6 = 0.625, and perspective 0.2 is a 10 degree view.
const Setting kGallery[] = {
    {"dblRotY", 0.0006}, {"dblRotZ", 0.15}, {"dblPosX", 60}, {"dblDistance", 1.6}, {"dblPerspective", 0.2},
};

// The record's one value per placement field serves the frame and both fields.
PerspectiveParams Expand(const PipRecord& t) {
    PerspectiveParams p{};
    // Both elements are written so that the two fields of an interlaced picture get the same
    // placement; different values would pull alternate lines apart.
    for (int i = 0; i < 2; ++i) {
        p.dblRotX[i] = t.dblRotX;
        p.dblRotY[i] = t.dblRotY;
        p.dblRotZ[i] = t.dblRotZ;
        p.dblPosX[i] = t.dblPosX;
        p.dblPosY[i] = t.dblPosY;
        p.dblDistance[i] = t.dblDistance;
        p.dblScaleX[i] = t.dblScaleX;
        p.dblScaleY[i] = t.dblScaleY;
        p.dblPerspective[i] = t.dblPerspective;
    }
    return p;
}

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    // A null record is passed on as null. Handing over the zeroed p instead would ask for distance
    // 0 and scale 0, where the table's defaults are 1.
    PerspectiveParams p = r ? Expand(*static_cast<const PipRecord*>(r)) : PerspectiveParams{};
    return e.GPU_PerspectiveCoeffARGB(s[0], s[1], f, 0, d, r ? &p : nullptr);
}

int RunImg(CTessaroEngine& e, unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, void* r) {
    // Only the picture to be placed comes in through this signature; the background that Run takes
    // from s[1] has no counterpart here. The engine gets a pointer to the local p, valid until the
    // call returns.
    PerspectiveParams p = r ? Expand(*static_cast<const PipRecord*>(r)) : PerspectiveParams{};
    return e.Img_PerspectiveCoeffARGB(s, sp, nullptr, f, f, 0, d, dp, nullptr, r ? &p : nullptr);
}

const Effect kEffect{"pip", "picture in picture: the first picture placed in space over the second", 2,
                     sizeof(PipRecord), kFields, Run, kGallery, RunImg};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
