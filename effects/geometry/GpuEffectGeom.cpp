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
    // One quad in the shape the bound source has on the GPU, so a field-split source is copied
    // as it stands, both fields side by side; outside it the target keeps its clear colour.
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glViewport(0, 0, width, height);
    DrawQuad(0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    EndDefaultPass();
    return 0;
}

TESSARO_REGISTER_EFFECT(kEffectGeom, GpuEffectGeom)

}  // namespace tessaro
