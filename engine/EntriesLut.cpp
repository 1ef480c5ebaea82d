// The look-up-table sequence: the picture and a float table, the table sent again on every call.
#include "effects/colour/GpuEffectLut.h"
#include "engine/CallFrame.h"
#include "engine/TessaroEngine.h"
#include "kernel/EffectIds.h"
#include "kernel/TessaroKernel.h"

using namespace tessaro;

int CTessaroEngine::GPU_Lut(GpuCpuBuffer* first, GpuCpuBuffer* second, int fieldLayout, GpuCpuBuffer* destination,
                            LutParams* params) {
    // The table keeps its own shape in every layout, so it is judged as a frame.
    GpuEffectBase* found = EffectForCall(pKernel, kEffectLut, &first, 1, fieldLayout, destination);
    if (!found || !IsValidRecord(second, 0, pKernel->MaxTextureSize())) return -1;
    auto* effect = static_cast<GpuEffectLut*>(found);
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
