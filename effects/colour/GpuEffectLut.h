#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/LutParams.h"

namespace tessaro {

// A 3-D colour look-up table, given with every call as a second source of N slices of N x N float
// entries side by side: nearest entries across and down a slice, linear between two slices.
class GpuEffectLut : public GpuEffectBase {
public:
    GpuEffectLut();

    int Init() override;
    int SetParams(const void* params) override;
    int Render() override;
    // Index 1 is the table: a texture of its own size in every layout.
    int SetInput(GpuCpuBuffer* record, int index) override;
    // The picture on unit 0 unless it is on the GPU; the table again on unit 1 on every call.
    int UploadPictureAndTable(GpuCpuBuffer* picture, GpuCpuBuffer* table);
    // An entry is four floats.
    static constexpr int kTableEntryBytes = 16;

private:
    void ClearTable();

    LutParams params{};
    int tableWidth = 0;
    int tableHeight = 0;
};

}  // namespace tessaro
