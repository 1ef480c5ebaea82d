#include "tools/fx/EffectTable.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tessaro::fx {
namespace {

// The layer mixer is a sequence of calls rather than one entry point: the sources are the layers,
// bottom first. With isMultiView the destination receives the multi-view, the layers in cells
// 0, 1, ... of the grid, instead of the composite.
struct MixerRecord {
    std::int32_t isAdditive;  // for the layers above the first
    std::int32_t isMultiView;
    std::int32_t iLayoutCells;
    std::int32_t iSelType;  // border of the first layer's cell
    std::int32_t valBackColor;
};

const Field kFields[] = {
    TESSARO_FX_INT(MixerRecord, isAdditive, 0, 0, 1, "layers above the first are added instead of blended"),
    TESSARO_FX_INT(MixerRecord, isMultiView, 0, 0, 1, "output the multi-view grid instead of the composite"),
    TESSARO_FX_INT(MixerRecord, iLayoutCells, 4, 1, 9, "multi-view grid by number of cells"),
    TESSARO_FX_INT(MixerRecord, iSelType, 0, 0, 2, "first cell's border: 0 none, 1 yellow, 2 red"),
    TESSARO_FX_INT(MixerRecord, valBackColor, -16777216.0, NAN, NAN,
                   "multi-view background, bytes B, G, R, A from the lowest").Span(0.0, 4294967295.0).Packed(),
};
const Setting kGallery[] = {{"isMultiView", 1}, {"iLayoutCells", 4}, {"iSelType", 1}};

// The mixer reads back in the layers' byte order; the table's runners hand results back the way
// the record entry points do, bytes 0 and 2 traded.
void SwapRedBlue(GpuCpuBuffer* d) {
    // A size of 0 states none: the mixer then reads back the whole picture.
    const std::int64_t whole = std::int64_t{d->iWidth} * d->iHeight * 4;
    const std::int64_t bytes = d->iCpuSize == 0 ? whole : std::min<std::int64_t>(whole, d->iCpuSize);
    for (std::int64_t i = 0; i + 3 < bytes; i += 4) std::swap(d->pPixels[i], d->pPixels[i + 2]);
}

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    if (!d || !r) return -1;
    const auto& rec = *static_cast<MixerRecord*>(r);
    // The multi-view exists only as a read-back: it cannot be left on the GPU for a next step.
    if (rec.isMultiView && (!d->pPixels || !d->isReadBack)) return -1;
    static std::vector<unsigned char> mainPixels;
    GpuCpuBuffer main = *d;
    if (rec.isMultiView) {
        // The composite's memory is ours: only for a picture the library could hold at all.
        if (d->iWidth <= 0 || d->iHeight <= 0 || std::int64_t{d->iWidth} * d->iHeight > INT32_MAX / 4) return -1;
        mainPixels.resize(static_cast<std::size_t>(d->iWidth) * d->iHeight * 4);
        main.pPixels = mainPixels.data();
        main.iCpuSize = static_cast<std::int32_t>(mainPixels.size());
    }
    MixLayersData data{};
    data.pMainBuffer = rec.isMultiView ? &main : d;
    data.pMultiViewBuffer = rec.isMultiView ? d : nullptr;
    data.isMultiView = rec.isMultiView;
    data.iLayoutCells = rec.iLayoutCells;
    data.valBackColor = static_cast<std::uint32_t>(rec.valBackColor);
    if (e.Mix_InitMixerLayers(&data, f) != 0 || e.Mix_BeginMixLayer(&data, f) != 0) return -1;
    for (int i = 0; i < 2; ++i) {
        data.pLayerBuffer = s[i];
        data.iCellIndex = i;
        data.isAdditive = i > 0 ? rec.isAdditive : 0;
        data.iSelType = i == 0 ? rec.iSelType : 0;
        e.Mix_AddMixLayer(&data);
    }
    if (!rec.isMultiView && !d->isReadBack) return e.Mix_GetMixLayer(&data);
    if (e.Mix_EndMixLayer(&data) != 0 || !d->pPixels) return -1;
    SwapRedBlue(d);
    return 0;
}

const Effect kEffect{"mixer", "layer mixer: composite or multi-view of the sources", 2,
                     sizeof(MixerRecord), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
