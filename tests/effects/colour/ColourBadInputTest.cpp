// Statuses of the colour entry points on bad input; every call must leave no GL error behind.
#include "tests/support/EngineFixture.h"

#include <functional>

namespace tessaro::test {
namespace {

using ColourBadInput = EngineTest;
using Call = std::function<int(CTessaroEngine&, GpuCpuBuffer*, GpuCpuBuffer*, void*)>;

// One colour entry point behind a common signature, so a single loop can run the same checks on
// each. The lambdas cast the untyped record to the parameter type their call expects.
struct Entry {
    const char* name;
    Call call;
    int nullParams;  // status with a null record
};

TEST_F(ColourBadInput, StatusesAndNoGlError) {
    GpuCpuBuffer table{};
    // A 16 x 4 table with four floats per texel: 256 floats, 1024 bytes. The descriptor holds only
    // a raw pointer, so this vector must outlive the calls and must not be resized.
    std::vector<float> entries(4 * 4 * 4 * 4, 0.5f);
    table.iWidth = 16;
    table.iHeight = 4;
    table.pPixels = reinterpret_cast<unsigned char*>(entries.data());
    table.iCpuSize = static_cast<std::int32_t>(entries.size() * sizeof(float));
    const Entry entryPoints[] = {
        {"ColorCorrection", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d, void* p) { return e.GPU_ColorCorrectionRGB(s, -1, d, static_cast<ColorCorrectionParams*>(p)); }, 0},
        {"ProcAmp", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d, void* p) { return e.GPU_ProcAmpRGB(s, -1, d, static_cast<ProcAmpParams*>(p)); }, 0},
        {"HueShift", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d, void* p) { return e.GPU_HueShift(s, -1, d, static_cast<HueShiftParams*>(p)); }, 0},
        {"ColorTemp", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d, void* p) { return e.GPU_ColorTemp(s, -1, d, static_cast<ColorTempParams*>(p)); }, 0},
        {"LumaKey", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d, void* p) { return e.GPU_LumaKey(s, -1, d, static_cast<LumaKeyParams*>(p)); }, 0},
        {"SetAlpha", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d, void* p) { return e.GPU_SetAlphaARGB(s, -1, d, static_cast<SetAlphaParams*>(p)); }, 0},
        {"Beauty", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d, void* p) { return e.GPU_Beauty(s, -1, d, static_cast<BeautyParams*>(p)); }, 0},
        {"ConvertAndScale", [](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d, void* p) { return e.GPU_ConvertAndScale(s, -1, d, static_cast<ConvertAndScaleParams*>(p)); }, -1},
        {"Lut", [&table](CTessaroEngine& e, GpuCpuBuffer* s, GpuCpuBuffer* d, void* p) { return e.GPU_Lut(s, &table, -1, d, static_cast<LutParams*>(p)); }, 0},
    };
    // Every word a quiet NaN: NaN floats, and ints far out of range (modes, rectangles, codes).
    std::uint32_t record[32];
    // The array is read through each entry point's own parameter type, so it has to be at least as
    // large as the biggest of them. Read as an int, each word is 2143289344.
    for (std::uint32_t& w : record) w = 0x7FC00000u;
    std::uint32_t infinite[32];
    // Covers the other sign: as an int each word is -8388608.
    for (std::uint32_t& w : infinite) w = 0xFF800000u;

    Picture src(8, 4, 1), dst(8, 4, 1);
    src.Fill(Random(8, 4, 103));
    // Copies of working descriptors with one dimension spoilt, so a -1 below can be put down to
    // that dimension alone.
    GpuCpuBuffer empty = src.rec;
    empty.iWidth = 0;
    GpuCpuBuffer negative = dst.rec;
    negative.iHeight = -4;
    for (const Entry& e : entryPoints) {
        // Nonsense values in a record are not an error: the call must still return 0. This also
        // shows that the record is accepted, so the -1 results below come from the buffers.
        EXPECT_EQ(0, e.call(engine, &src.rec, &dst.rec, record)) << e.name << " with NaN";
        EXPECT_EQ(0, e.call(engine, &src.rec, &dst.rec, infinite)) << e.name << " with -infinity";
        // Only ConvertAndScale expects -1 for a null record; the other entries expect 0.
        EXPECT_EQ(e.nullParams, e.call(engine, &src.rec, &dst.rec, nullptr)) << e.name;
        EXPECT_EQ(-1, e.call(engine, nullptr, &dst.rec, record)) << e.name;
        EXPECT_EQ(-1, e.call(engine, &src.rec, nullptr, record)) << e.name;
        EXPECT_EQ(-1, e.call(engine, &empty, &dst.rec, record)) << e.name;
        EXPECT_EQ(-1, e.call(engine, &src.rec, &negative, record)) << e.name;
        // Checked once after the seven calls of an entry, so a failure names the entry point but
        // not which call raised the error.
        EXPECT_EQ(0u, PendingGlError()) << e.name;
    }
}

}  // namespace
}  // namespace tessaro::test
