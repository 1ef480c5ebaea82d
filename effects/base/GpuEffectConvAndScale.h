#pragma once

#include "effects/base/GpuEffectBase.h"
#include "engine/params/ConvertAndScaleParams.h"

#include <cstdint>

namespace tessaro {

// The general conversion step: crop, placement in a destination rectangle and scaling through
// trilinear, anisotropic filtering; 4:2:2 YUV to RGB; one field made into a frame; opaque alpha.
class GpuEffectConvAndScale : public GpuEffectBase {
public:
    static constexpr std::uint32_t kFourCcUyvy = 0x59565955;
    static constexpr std::uint32_t kFourCcYuy2 = 0x32595559;
    static constexpr std::uint32_t kFourCcYvyu = 0x55595659;
    static bool IsPackedYuv(std::uint32_t fourcc);

    GpuEffectConvAndScale();

    // Upload and conversion flags for the source layout: 1 for a 4:2:2 code, 0 for 4-byte pixels.
    int SetPixelLayout(std::uint32_t fourcc);
    int PackedYuvFlag() const { return isPackedYuv; }
    int Yuy2Flag() const { return isYuy2; }
    // UploadInput with single-channel rows read byte by byte.
    int UploadSource(GpuCpuBuffer* source);

    int Render() override;
    int SetupFrame() override;
    int SetupField1() override;
    int SetupField2() override;

protected:
    int DrawPasses() override;
    bool DrawsWholeTarget() const override { return false; }  // only the destination rectangle

private:
    struct Viewport {
        int x, y, width, height;
        bool Empty() const { return width <= 0 || height <= 0; }
    };
    int DrawCropQuad();
    Viewport PassViewport(int field) const;
    Footprint PixelFootprint() const;
    void SetupPlaced(int field);

    ConvertAndScaleParams params{};
};

}  // namespace tessaro
