#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/MixLayersData.h"

#include <cstdint>

namespace tessaro {

// The layer mixer: layers blended one after another into the main composite (targets[0]) and,
// at the same time, each into a cell of the multi-view grid (targets[1]). The composite stays on
// the GPU between the calls of a frame.
class GpuEffectMixLevels : public GpuEffectBase {
public:
    GpuEffectMixLevels();
    int SetParams(const void* params) override;
    int Render() override;
    int ClearToColor(std::uint32_t packedColor) override;
    int ClearTarget() override;

    // The steps of the Mix_* methods; `data` is not null.
    int Begin(const MixLayersData& data, int fieldLayout);
    int Add(const MixLayersData& data);
    int Get(const MixLayersData& data);
    int End(const MixLayersData& data);

private:
    // The per-layer settings of the last Add.
    struct Settings {
        std::int32_t iCellIndex;
        std::int32_t isAdditive;
        std::int32_t isNoMainOut;
        std::uint32_t valBackColor;
        std::int32_t isMultiView;
        std::int32_t iLayoutCells;
        std::int32_t iReserved9;
        std::int32_t iSelType;
    };
    struct Corners {
        float x0, y0, x1, y1;  // clip coordinates
    };

    void SetExtraUniforms(int field) override;
    void BuildCells();
    Corners CellCorners() const;
    void DrawLayer(const Corners& c);
    bool BindLayer(GpuCpuBuffer* layer);
    int ReadTarget(RenderTarget* target, GpuCpuBuffer* buffer);
    void KeepCompositeLast();

    Settings settings{};
    bool multiViewPass = false;
    float cells[9][4] = {};  // x0, x1, y0, y1 in viewport units
    Shape mainShape;         // of the main composite, and of the layer texture on unit 0
    Shape spareShape[3];     // of the layer textures in slots 1 and 2, for layers of other shapes
    unsigned spareUse[3] = {};
    unsigned layerCount = 0;
};

}  // namespace tessaro
