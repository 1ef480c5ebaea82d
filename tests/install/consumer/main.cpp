// A host built against an installed TessaroEngine: inverts one pixel and checks it.
#include <engine/TessaroEngine.h>

#include <cstdio>

int main() {
    unsigned char in[4] = {10, 20, 30, 40};
    unsigned char out[4] = {};
    GpuCpuBuffer src{}, dst{};
    src.iWidth = dst.iWidth = 1;
    src.iHeight = dst.iHeight = 1;
    src.pPixels = in;
    src.iVersion = src.iCpuVersion = 1;
    dst.pPixels = out;
    dst.iCpuSize = 4;
    dst.isReadBack = 1;
    CTessaroEngine engine;
    // Status 2 reports a set-up that failed before any pixel was drawn, as distinct from 1 for
    // wrong pixels.
    if (engine.Gpu_InitEngine(0, 0, 0, nullptr) != 0 || engine.SelectCurContext() != 0) return 2;
    const int status = engine.GPU_Invert(&src, 0, &dst, 1);
    engine.ReleaseCurContext();
    engine.Gpu_ReleaseEngine();
    // Colours become 255 minus the input and read back with bytes 0 and 2 swapped: 30 gives 225
    // first, 10 gives 245 third, and alpha 40 passes unchanged.
    const bool ok = status == 0 && out[0] == 225 && out[1] == 235 && out[2] == 245 && out[3] == 40;
    std::printf("%s: %d %d %d %d\n", ok ? "ok" : "wrong", out[0], out[1], out[2], out[3]);
    return ok ? 0 : 1;
}
