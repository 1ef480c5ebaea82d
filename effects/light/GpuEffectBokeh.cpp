#include "effects/light/GpuEffectBokeh.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = BokehParams;
enum { kDimX, kDimY };
const Uniform kUniforms[] = {
    ComputedUniform("iDimX"),
    ComputedUniform("iDimY"),
    FloatUniform("iBokehSize", offsetof(P, iBokehSize)),
    FloatUniform("iBokehAmount", offsetof(P, iBokehAmount)),
};
const EffectDesc kDesc{.fragmentId = 230, .vertexId = 229, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectBokeh::GpuEffectBokeh() : GpuEffectBase(kDesc, &params, sizeof params) {}

// A field-split source gives each field pass its own half through the quad's texture coordinates.
int GpuEffectBokeh::DrawPasses() { return DrawFrameOrFieldsSplitUV(); }

// The size of the area drawn: the frame, or one field.
void GpuEffectBokeh::SetExtraUniforms(int field) {
    SetFloat(kDimX, static_cast<float>(FrameWidth()));
    SetFloat(kDimY, static_cast<float>(field == 0 ? FrameHeight() : FrameHeight() / 2));
}

TESSARO_REGISTER_EFFECT(kEffectBokeh, GpuEffectBokeh)

}  // namespace tessaro
