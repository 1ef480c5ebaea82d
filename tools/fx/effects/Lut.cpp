#include "tools/fx/EffectTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tessaro::fx {
namespace {

using P = LutParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, ztype, 16.0, 1.0, 64.0,
                     "entries per axis; a second picture of N*N x N pixels is the table (slices side by side), any other gives a built-in warm look"),
};
const Setting kGallery[] = {{"ztype", 16.0}};

// The built-in look, in the table's own addressing (column c0, slice c1, row c2 of B, G, R
// pictures): warmer and a little more contrast.
void WarmLook(int n, int column, int slice, int row, float* out) {
    const float fn = static_cast<float>(n);
    const float b = static_cast<float>(column) / (fn - 1.0f);
    const float g = static_cast<float>(slice) / fn;
    const float r = (static_cast<float>(row) + 0.5f) / fn;
    const auto curve = [](float v) { return v + 0.3f * (v * v * (3.0f - 2.0f * v) - v); };
    out[0] = curve(b) * 0.86f;
    out[1] = curve(g) * 0.98f + 0.01f;
    out[2] = std::min(curve(r) * 1.06f + 0.03f, 1.0f);
    out[3] = 1.0f;
}

// The tool's pictures are bytes; the entry point takes a table of four floats per entry.
int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    auto* p = static_cast<P*>(r);
    // No record: the library keeps its own values; the tool's table then has the neutral size.
    const int n = p && std::isfinite(p->ztype) ? std::clamp(static_cast<int>(std::lround(p->ztype)), 2, 64) : 16;
    const GpuCpuBuffer* given = s[1];
    const bool strip = given && given->pPixels && given->iWidth == n * n && given->iHeight == n;
    static thread_local std::vector<float> entries;
    entries.resize(static_cast<std::size_t>(n) * n * n * 4);
    for (int row = 0; row < n; ++row) {
        for (int x = 0; x < n * n; ++x) {
            const std::size_t at = (static_cast<std::size_t>(row) * n * n + x) * 4;
            if (strip) {
                for (int c = 0; c < 4; ++c) entries[at + c] = static_cast<float>(given->pPixels[at + c]) / 255.0f;
            } else {
                WarmLook(n, x % n, x / n, row, &entries[at]);
            }
        }
    }
    GpuCpuBuffer table{};
    table.fAspectX = 16.0f;
    table.fAspectY = 9.0f;
    table.iWidth = n * n;
    table.iHeight = n;
    table.pPixels = reinterpret_cast<unsigned char*>(entries.data());
    table.iCpuSize = static_cast<std::int32_t>(entries.size() * sizeof(float));
    table.iVersion = table.iCpuVersion = 1;
    table.iUploadedVersion = -1;
    return e.GPU_Lut(s[0], &table, f, d, p);
}

const Effect kEffect{"lut", "3-D colour look-up table: a strip picture of N slices, or a built-in warm look",
                     2, sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
