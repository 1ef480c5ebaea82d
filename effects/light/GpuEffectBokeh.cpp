#include "effects/light/GpuEffectBokeh.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = BokehParams;
enum { kDimX, kDimY, kHalf };
const Uniform kUniforms[] = {
    ComputedUniform("iDimX"),
    ComputedUniform("iDimY"),
    ComputedUniform("fHalf"),
    FloatUniform("iBokehSize", offsetof(P, iBokehSize)),
    FloatUniform("iBokehAmount", offsetof(P, iBokehAmount)),
};
const EffectDesc kDesc{.fragmentId = 230, .vertexId = 229, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectBokeh::GpuEffectBokeh() : GpuEffectBase(kDesc, &params, sizeof params) {}

// A field-split source gives each field pass its own half through the quad's texture coordinates.
int GpuEffectBokeh::DrawPasses() { return DrawFrameOrFieldsSplitUV(); }

// The size of the area drawn (the frame, or one field) and the half of the source it reads.
void GpuEffectBokeh::SetExtraUniforms(int field) {
    SetFloat(kDimX, static_cast<float>(FrameWidth()));
    SetFloat(kDimY, static_cast<float>(field == 0 ? FrameHeight() : FrameHeight() / 2));
    SetFloat(kHalf, static_cast<float>(SourceHalf(field)));
}

TESSARO_REGISTER_EFFECT(kEffectBokeh, GpuEffectBokeh)

}  // namespace tessaro
