/*
 * Registers a page curl whose tool-side record is simpler than the engine's. The field table fills
 * a CurlRecord with single values, Expand copies them into a PageCurlParams with a pair per
 * placement value, and both runners pass that local struct to the engine. The GPU route takes two
 * pictures, the page and what lies under it.
 */
#include "tools/fx/EffectTable.h"

#include <cstdint>

namespace tessaro::fx {
namespace {

// The record holds a pair of doubles per value (one per field pass); the tool sets both elements
// of a pair from one value, so frames and fields curl alike.
struct CurlRecord {
    std::int32_t iShadow;
    float fLightColR;
    float fLightColG;
    float fLightColB;
    // From here on the members are float in spite of their dbl prefix, matching the FLOAT entries
    // in kFields; a change of type has to be made in both places.
    float dblProgress;
    float dblRadius;
    float dblAngle;
    float dblScaleX;
    float dblScaleY;
};

const Field kFields[] = {
    TESSARO_FX_INT(CurlRecord, iShadow, 50, 0, 100, "shadow strength, percent"),
    TESSARO_FX_FLOAT(CurlRecord, fLightColR, 0.0, 0.0, 1.0, "light colour, first byte of a pixel"),
    TESSARO_FX_FLOAT(CurlRecord, fLightColG, 0.0, 0.0, 1.0, "light colour, second byte"),
    TESSARO_FX_FLOAT(CurlRecord, fLightColB, 0.0, 0.0, 1.0, "light colour, third byte"),
    TESSARO_FX_FLOAT(CurlRecord, dblProgress, 0.0, 0.0, 1.0, "0 flat page, 1 rolled up completely"),
    TESSARO_FX_FLOAT(CurlRecord, dblRadius, 1.0, NAN, NAN, "cylinder radius factor").Span(0.0, 4.0),
    TESSARO_FX_FLOAT(CurlRecord, dblAngle, 0.0, NAN, NAN, "direction of the curl axis, hundredths of a radian")
        .Span(-315.0, 315.0),
    TESSARO_FX_FLOAT(CurlRecord, dblScaleX, 1.0, NAN, NAN, "horizontal scale of the page").Span(0.0, 4.0),
    TESSARO_FX_FLOAT(CurlRecord, dblScaleY, 1.0, NAN, NAN, "vertical scale of the page").Span(0.0, 4.0),
};
// An angle of 30 is 0.30 radian, about 17 degrees. The light is set to white because its default
// is black.
const Setting kGallery[] = {
    {"dblProgress", 0.55}, {"dblAngle", 30}, {"fLightColR", 1.0}, {"fLightColG", 1.0}, {"fLightColB", 1.0},
};

// The record's one value per placement field serves the frame and both fields.
PageCurlParams Expand(const CurlRecord& t) {
    // Value-initialising leaves no member indeterminate, even one that the copies below do not
    // set.
    PageCurlParams p{};
    p.iShadow = t.iShadow;
    p.fLightColR = t.fLightColR;
    p.fLightColG = t.fLightColG;
    p.fLightColB = t.fLightColB;
    // Shadow and light exist once, the placement values twice. Filling only element 0 would leave
    // the other field pass with radius and scale 0.
    for (int i = 0; i < 2; ++i) {
        p.dblProgress[i] = t.dblProgress;
        p.dblRadius[i] = t.dblRadius;
        p.dblAngle[i] = t.dblAngle;
        p.dblScaleX[i] = t.dblScaleX;
        p.dblScaleY[i] = t.dblScaleY;
    }
    return p;
}

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    // Without a record the engine gets a null pointer, not the zeroed p, whose scales of 0 would
    // differ from the table's defaults of 1. p lives on this stack frame, so the pointer is good
    // for this call only.
    PageCurlParams p = r ? Expand(*static_cast<const CurlRecord*>(r)) : PageCurlParams{};
    return e.GPU_PageCurlARGB(s[0], s[1], f, 0, d, r ? &p : nullptr);
}

int RunImg(CTessaroEngine& e, unsigned char* s, tagPicProps* sp, int f, unsigned char* d, tagPicProps* dp, void* r) {
    // This signature carries a single source, so no second picture is passed on as Run does with
    // s[1].
    PageCurlParams p = r ? Expand(*static_cast<const CurlRecord*>(r)) : PageCurlParams{};
    return e.Img_PageCurlARGB(s, sp, nullptr, f, f, 0, d, dp, nullptr, r ? &p : nullptr);
}

const Effect kEffect{"curl", "page curl: the first picture rolls up and uncovers the second", 2,
                     sizeof(CurlRecord), kFields, Run, kGallery, RunImg};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
