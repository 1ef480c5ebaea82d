// The look-up-table sequence: the picture and a float table, the table sent again on every call.
#include "effects/colour/GpuEffectLut.h"
#include "engine/CallFrame.h"
#include "engine/TessaroEngine.h"
#include "kernel/EffectIds.h"
#include "kernel/TessaroKernel.h"

using namespace tessaro;

namespace {

int LutSequence(TessaroKernel* kernel, GpuCpuBuffer* first, GpuCpuBuffer* second, int fieldLayout,
                GpuCpuBuffer* destination, LutParams* params) {
    // The table keeps its own shape in every layout, so it is judged as a frame.
    GpuEffectBase* found = EffectForCall(kernel, kEffectLut, &first, 1, fieldLayout, destination);
    if (!found) return -1;
    if (const char* problem = RecordProblem(second, 0, kernel->MaxTextureSize())) {
        return second ? kernel->Fail("effect %d: the table of %d x %d %s", kEffectLut, second->iWidth,
                                     second->iHeight, problem)
                      : kernel->Fail("effect %d: the table %s", kEffectLut, problem);
    }
    auto* effect = static_cast<GpuEffectLut*>(found);
    // Before anything is made for it.
    if (effect->StatesTooLittleMemory(*second, GpuEffectLut::kTableEntryBytes)) {
        return kernel->Fail("effect %d: the table of %d x %d states %d bytes of memory, less than its "
                            "%d bytes an entry",
                            kEffectLut, second->iWidth, second->iHeight, second->iCpuSize,
                            GpuEffectLut::kTableEntryBytes);
    }
    effect->SetParams(params);
    effect->iFieldArg = fieldLayout;
    GpuCpuBuffer* const sources[2] = {first, second};
    effect->BeginCall(sources, 2);
    effect->Prepare2(first, second, destination);
    effect->UploadPictureAndTable(first, second);
    effect->BindInputs2(first, second);
    effect->Render();
    return FinishCall(effect, destination, ResultRule::R0);
}

}  // namespace

int CTessaroEngine::GPU_Lut(GpuCpuBuffer* first, GpuCpuBuffer* second, int fieldLayout, GpuCpuBuffer* destination,
                            LutParams* params) {
    return Guarded(pKernel, "effect", kEffectLut, [&] {
        return LutSequence(pKernel, first, second, fieldLayout, destination, params);
    });
}
