// The convert-and-scale sequence: the source's pixel layout decides the texture before it is set up.
#include "effects/base/GpuEffectConvAndScale.h"
#include "engine/CallFrame.h"
#include "engine/TessaroEngine.h"
#include "kernel/EffectIds.h"
#include "kernel/TessaroKernel.h"

#include <cstdint>
#include <limits>

using namespace tessaro;

namespace {

// Settles the pixel layout first, because it decides the height and the bytes per pixel that
// EffectForCall checks. The source and the parameters are tested here since both are read before
// that check.
int ConvertAndScale(TessaroKernel* kernel, GpuCpuBuffer* source, int fieldLayout,
                    GpuCpuBuffer* destination, ConvertAndScaleParams* params) {
    if (!kernel) return -1;
    if (!source || !params) {
        return kernel->Fail("effect %d: the %s is missing", kEffectConvAndScale,
                            source ? "parameter record" : "first source");
    }
    // A 4:2:2 picture of w x h pixels is 2wh bytes: a single-channel texture w wide and 2h high.
    const bool planar = GpuEffectConvAndScale::IsPackedYuv(params->iFourCC);
    // A copy, so that doubling the height leaves the host's record as it was.
    GpuCpuBuffer planes = *source;
    if (planar) {
        // Doubling a height above 1073741823 would overflow the 32-bit field.
        if (planes.iHeight > std::numeric_limits<std::int32_t>::max() / 2) {
            return kernel->Fail("effect %d: a 4:2:2 source %d lines high is more than the GPU holds",
                                kEffectConvAndScale, planes.iHeight);
        }
        planes.iHeight *= 2;
    }
    GpuCpuBuffer* const picture = planar ? &planes : source;
    // One byte per pixel goes with the doubled height: a 1920 x 1080 packed source needs 1920 x
    // 2160 = 4147200 bytes. Other layouts count 4 bytes per pixel.
    auto* effect = static_cast<GpuEffectConvAndScale*>(EffectForCall(
        kernel, kEffectConvAndScale, &picture, 1, fieldLayout, destination, planar ? 1 : 4));
    if (!effect) return -1;
    // The layout must be set before the two flags are read from the effect. They are written into
    // the host's own parameter record, and SetParams then takes them along with the rest.
    effect->SetPixelLayout(params->iFourCC);
    params->iconvFlags = effect->PackedYuvFlag();
    params->iYuy2 = effect->Yuy2Flag();
    effect->SetParams(params);
    effect->iFieldArg = fieldLayout;
    effect->BeginCall(&picture, 1);
    effect->Prepare1(picture, destination);
    effect->UploadSource(picture);
    effect->BindInput(picture);
    effect->Render();
    return FinishCall(effect, destination, ResultRule::R0);
}

}  // namespace

int CTessaroEngine::GPU_ConvertAndScale(GpuCpuBuffer* source, int fieldLayout, GpuCpuBuffer* destination,
                                        ConvertAndScaleParams* params) {
    return Guarded(pKernel, "effect", kEffectConvAndScale, [&] {
        return ConvertAndScale(pKernel, source, fieldLayout, destination, params);
    });
}
