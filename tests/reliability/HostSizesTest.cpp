// Sizes the host states and sizes at the ends of the integer range: memory is never touched
// past what the host said it has, and no size or version computation overflows.
#include "tests/support/EngineFixture.h"
#include "tests/support/GuardedMemory.h"

#include <climits>
#include <cstring>
#include <functional>

namespace tessaro::test {
namespace {

using HostSizes = EngineTest;

constexpr int kW = 16;
constexpr int kH = 16;

// A memory picture of kW x kH whose memory is `bytes` long and ends at a guard page.
struct GuardedPicture {
    explicit GuardedPicture(std::size_t bytes, int width = kW, int height = kH) : memory(bytes) {
        std::memset(memory.data(), 0x40, bytes);
        rec.fAspectX = 16.0f;
        rec.fAspectY = 9.0f;
        rec.iWidth = width;
        rec.iHeight = height;
        rec.pPixels = memory.data();
        rec.iCpuSize = static_cast<std::int32_t>(bytes);
        rec.iVersion = rec.iCpuVersion = 1;
        rec.iUploadedVersion = -1;
        rec.isReadBack = 1;
    }
    GuardedMemory memory;
    GpuCpuBuffer rec{};
};

// A source that states 1000 bytes for a 16 x 16 picture (1024) is refused before anything reads
// it, whichever source it is and however it is uploaded, and the destination is left alone.
TEST_F(HostSizes, SourcesSmallerThanTheirPictureAreRefusedBeforeAnyRead) {
    Picture good(kW, kH), dst(kW, kH);
    good.Fill(Random(kW, kH, 3));
    GuardedPicture shortOne(1000);
    BlurParams blur{};
    MaskParams mask{};
    PerspectiveParams pip{};
    ConvertAndScaleParams rgba{};
    rgba.isToClearAlpha = 1;
    const struct {
        const char* call;
        std::function<int()> run;
    } cases[] = {
        {"one source", [&] { return engine.GPU_Blur(&shortOne.rec, 0, &dst.rec, &blur); }},
        {"invert in fields", [&] { return engine.GPU_Invert(&shortOne.rec, 1, &dst.rec, 1); }},
        {"second of two", [&] { return engine.GPU_Mask(&good.rec, &shortOne.rec, 0, &dst.rec, &mask); }},
        {"picture over a second", [&] { return engine.GPU_PerspectiveCoeffARGB(&good.rec, &shortOne.rec, 0, 0, &dst.rec, &pip); }},
        {"convert and scale", [&] { return engine.GPU_ConvertAndScale(&shortOne.rec, 0, &dst.rec, &rgba); }},
    };
    for (const auto& c : cases) {
        dst.pixels.assign(dst.pixels.size(), 0x5A);
        EXPECT_EQ(-1, c.run()) << c.call;
        EXPECT_EQ(Pixels(dst.pixels.size(), 0x5A), dst.pixels) << c.call;
    }
    // Stated exactly, or not at all (0), the picture is read.
    GuardedPicture exact(kW * kH * 4);
    EXPECT_EQ(0, engine.GPU_Blur(&exact.rec, 0, &dst.rec, &blur));
    exact.rec.iCpuSize = 0;
    EXPECT_EQ(0, engine.GPU_Blur(&exact.rec, 0, &dst.rec, &blur));
}

// A packed 4:2:2 picture is two bytes a pixel: w x h YUY2 needs 2wh bytes where RGBA needs 4wh.
TEST_F(HostSizes, ConvertAndScaleMeasuresThePixelLayoutItReads) {
    ConvertAndScaleParams yuy2{};
    yuy2.iFourCC = 0x32595559;
    ConvertAndScaleParams rgba{};
    Picture dst(kW, kH);
    const struct {
        std::size_t bytes;
        ConvertAndScaleParams* params;
        int status;
    } cases[] = {{kW * kH * 2, &yuy2, 0}, {kW * kH * 2 - 1, &yuy2, -1}, {kW * kH * 2, &rgba, -1}, {kW * kH * 4, &rgba, 0}};
    for (const auto& c : cases) {
        GuardedPicture src(c.bytes);
        EXPECT_EQ(c.status, engine.GPU_ConvertAndScale(&src.rec, 0, &dst.rec, c.params))
            << c.bytes << " bytes, fourcc " << c.params->iFourCC;
    }
}

MixLayersData OneLayer(GpuCpuBuffer* main, GpuCpuBuffer* layer) {
    MixLayersData d{};
    d.pMainBuffer = main;
    d.pLayerBuffer = layer;
    return d;
}

// A layer that states too little memory is refused (-1) and drawn nowhere; the composite is read
// back whole when its buffer states no size, and at most what it states otherwise.
TEST_F(HostSizes, MixerLayersAndReadBack) {
    Picture main(kW, kH);
    GuardedPicture shortLayer(1000);
    MixLayersData d = OneLayer(&main.rec, &shortLayer.rec);
    ASSERT_EQ(0, engine.Mix_InitMixerLayers(&d, 0));
    ASSERT_EQ(0, engine.Mix_BeginMixLayer(&d, 0));
    EXPECT_EQ(-1, engine.Mix_AddMixLayer(&d));
    for (int stated : {0, 100}) {
        main.pixels.assign(main.pixels.size(), 0x5A);
        main.rec.iCpuSize = stated;
        ASSERT_EQ(0, engine.Mix_EndMixLayer(&d));
        const std::size_t copied = stated == 0 ? main.pixels.size() : static_cast<std::size_t>(stated);
        for (std::size_t i = 0; i < main.pixels.size(); ++i) {
            ASSERT_EQ(i < copied ? 0 : 0x5A, main.pixels[i]) << "iCpuSize " << stated << ", byte " << i;
        }
    }
}

// A table record of 16384 x 16384 entries (4 GB of floats) holding 64 bytes is refused before
// anything is made for it.
TEST_F(HostSizes, LookUpTableTooSmallIsRefusedBeforeAnythingIsMade) {
    Picture src(kW, kH), dst(kW, kH);
    src.Fill(Random(kW, kH, 4));
    GuardedPicture table(64, 16384, 16384);
    LutParams lut{0, 16384.0f};
    dst.pixels.assign(dst.pixels.size(), 0x5A);
    EXPECT_EQ(-1, engine.GPU_Lut(&src.rec, &table.rec, 0, &dst.rec, &lut));
    EXPECT_EQ(Pixels(dst.pixels.size(), 0x5A), dst.pixels);
    char why[260];
    ASSERT_EQ(0, engine.GetErrMsg(why, sizeof why));
    EXPECT_NE(nullptr, std::strstr(why, "table of 16384 x 16384")) << why;
}

// Versions step on from INT_MAX to INT_MIN at publication and at read-back, and records at the
// end of the integer range are refused or skipped without an overflow (the sanitizer build aborts
// on one).
TEST_F(HostSizes, VersionsAndShapesAtTheEndsOfTheRange) {
    Picture src(kW, kH), dst(kW, kH);
    src.Fill(Random(kW, kH, 5));
    for (int readBack : {0, 1}) {
        dst.rec.iVersion = INT_MAX;
        dst.rec.isReadBack = readBack;
        ASSERT_EQ(0, engine.GPU_Invert(&src.rec, 0, &dst.rec, 1));
        EXPECT_EQ(INT_MIN, dst.rec.iVersion) << "read back " << readBack;
        EXPECT_EQ(INT_MIN, readBack ? dst.rec.iCpuVersion : dst.rec.iGpuVersion);
    }
    GpuCpuBuffer huge = src.rec;
    huge.iWidth = huge.iHeight = INT_MAX;
    huge.isInterlaced = 1;
    EXPECT_EQ(-1, engine.GPU_Invert(&huge, -1, &dst.rec, 1));
    EXPECT_EQ(-1, engine.GPU_Invert(&src.rec, -1, &huge, 1));
    // The mixer's read-back takes the field shape of whatever main buffer End is given.
    Picture main(kW, kH);
    MixLayersData d = OneLayer(&main.rec, &src.rec);
    ASSERT_EQ(0, engine.Mix_BeginMixLayer(&d, -1));
    GpuCpuBuffer wide = main.rec;
    wide.iWidth = INT_MAX;
    wide.isInterlaced = 1;
    d.pMainBuffer = &wide;
    EXPECT_EQ(0, engine.Mix_EndMixLayer(&d));
    EXPECT_EQ(0, engine.Mix_BeginMixLayer(&d, -1));
}

}  // namespace
}  // namespace tessaro::test
