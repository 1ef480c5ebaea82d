#include "tools/fx/EffectTable.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace tessaro::fx {
namespace {

using P = LutParams;
const Field kFields[] = {
    TESSARO_FX_FLOAT(P, ztype, 16.0, 1.0, NAN, "entries per axis of the N x N x N table (second source, N*N x N float texels)"),
};
const Setting kGallery[] = {{"ztype", 16.0}};

// When the second source is an ordinary picture rather than a float table, the row grades with a
// table of its own: a warm, slightly faded look, entries in the picture's B, G, R, A order.
GpuCpuBuffer WarmTable(int n, std::vector<float>* texels) {
    texels->assign(static_cast<std::size_t>(n) * n * n * 4, 0.0f);
    for (int slice = 0; slice < n; ++slice) {
        for (int row = 0; row < n; ++row) {
            for (int col = 0; col < n; ++col) {
                const float c0 = static_cast<float>(col) / static_cast<float>(n - 1);
                const float c1 = static_cast<float>(slice) / static_cast<float>(n - 1);
                const float c2 = static_cast<float>(row) / static_cast<float>(n - 1);
                float* t = texels->data() + (static_cast<std::size_t>(row) * n * n + slice * n + col) * 4;
                t[0] = 0.08f + 0.80f * c0;
                t[1] = 0.04f + 0.90f * std::pow(c1, 0.95f);
                t[2] = 0.10f + 0.90f * std::pow(c2, 0.85f);
                t[3] = 1.0f;
            }
        }
    }
    GpuCpuBuffer table{};
    table.iWidth = n * n;
    table.iHeight = n;
    table.iVersion = table.iCpuVersion = 1;
    table.iUploadedVersion = 0;
    table.pPixels = reinterpret_cast<unsigned char*>(texels->data());
    table.iCpuSize = static_cast<std::int32_t>(texels->size() * sizeof(float));
    return table;
}

int Run(CTessaroEngine& e, GpuCpuBuffer* const* s, int f, GpuCpuBuffer* d, void* r) {
    auto* p = static_cast<P*>(r);
    const int n = std::isfinite(p->ztype) ? static_cast<int>(p->ztype) : 0;
    const bool isTable = s[1] && s[1]->iWidth == n * n && s[1]->iHeight == n &&
                         s[1]->iCpuSize >= n * n * n * 16;
    if (isTable || n < 2 || n > 64) return e.GPU_Lut(s[0], s[1], f, d, p);
    std::vector<float> texels;
    GpuCpuBuffer table = WarmTable(n, &texels);
    return e.GPU_Lut(s[0], &table, f, d, p);
}

const Effect kEffect{"lut", "3-D colour look-up table given as a second source (a warm grade without one)",
                     2, sizeof(P), kFields, Run, kGallery};
const Registration kRegistration(kEffect);

}  // namespace
}  // namespace tessaro::fx
