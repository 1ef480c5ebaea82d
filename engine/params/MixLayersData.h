#pragma once

#include <cstdint>

struct GpuCpuBuffer;

// One record serves every layer-mixer call of a frame: Begin reads isMultiView, pMainBuffer,
// pMultiViewBuffer and valBackColor; End the first three of these; Add the per-layer fields.
struct MixLayersData {
    std::int32_t iCellIndex;          // multi-view cell of this layer, 0..8; others: the whole view
    std::int32_t isAdditive;          // nonzero: added; 0: alpha blended
    std::int32_t isMultiView;         // nonzero: the multi-view is produced as well
    std::int32_t isNoMainOut;         // nonzero: left out of the main composite
    GpuCpuBuffer* pLayerBuffer;       // the layer; memory or GPU-resident, any size (stretched)
    std::int32_t iReserved6;
    GpuCpuBuffer* pMainBuffer;        // the composite; its size sets both targets
    GpuCpuBuffer* pMultiViewBuffer;   // the multi-view; same size and field layout as the main one
    std::int32_t iReserved9;          // copied, not read
    std::int32_t iSelType;            // cell border: 0 none, 1 first colour, other: second colour
    std::uint32_t valBackColor;       // multi-view background, byte 0 first channel .. byte 3 alpha
    std::int32_t iLayoutCells;        // grid: 1, 2, 3-4, 5-6 or 7-9 cells; others: no cells
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(MixLayersData) == 48, "MixLayersData is 12 32-bit fields");
#endif
