#include "effects/geometry/GpuEffectGeom.h"

#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

enum { kCurField };
const Uniform kUniforms[] = {
    ComputedUniform("iCurField", GlslType::Int),
    DoubleUniform("fCurProgress", offsetof(GeomParams, dblProgress)),
};
const EffectDesc kDesc{.fragmentId = 245, .vertexId = 244, .uniforms = kUniforms, .readsOneToOne = true};

}  // namespace

GpuEffectGeom::GpuEffectGeom() : GpuEffectBase(kDesc, &params, sizeof params) {}

void GpuEffectGeom::SetExtraUniforms(int) {
    SetInt(kCurField, inputs[0].isInterlaced);
}

int GpuEffectGeom::Render() {
    if (!targets[0].name) return -1;
    BeginDefaultPass();
    glDepthFunc(GL_LEQUAL);
    glClear(GL_DEPTH_BUFFER_BIT);
    SetupPass(0);
    // One quad over the source's frame size; outside it the target keeps its clear colour. Into a
    // field-split target the quad takes the shape the source has on the GPU, so a field-split
    // source is copied as it stands, both fields side by side.
    const Shape texture = BoundTextureShape();
    if (output.iGpuFieldMode != 0) {
        glViewport(0, 0, texture.width, texture.height);
    } else {
        glViewport(0, 0, inputs[0].iWidth, inputs[0].iHeight);
    }
    DrawQuad(0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    EndDefaultPass();
    return 0;
}

TESSARO_REGISTER_EFFECT(kEffectGeom, GpuEffectGeom)

}  // namespace tessaro
