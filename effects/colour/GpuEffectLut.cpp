#include "effects/colour/GpuEffectLut.h"

#include <cmath>
#include <cstddef>

#include "kernel/EffectRegistry.h"

namespace tessaro {
namespace {

using P = LutParams;
const Uniform kUniforms[] = {
    SelectorUniform("fCurFrame"),
    FloatUniform("ztype", offsetof(P, ztype)),
};
const EffectDesc kDesc{.fragmentId = 300, .vertexId = 299, .uniforms = kUniforms, .extraInputs = true};

}  // namespace

GpuEffectLut::GpuEffectLut() : GpuEffectBase(kDesc, &params, sizeof params) {}

int GpuEffectLut::Init() {
    if (isInitialized == 1) return 0;
    GpuEffectBase::Init();
    SetSamplerUnits(hProgram, {"tex1", "tex2"});
    return 0;
}

int GpuEffectLut::SetParams(const void* p) {
    const int status = GpuEffectBase::SetParams(p);
    // A table size that is not a finite number passes the picture unchanged, as sizes below 1 do.
    if (!std::isfinite(params.ztype)) params.ztype = 0.0f;
    return status;
}

int GpuEffectLut::SetInput(GpuCpuBuffer* record, int index) {
    if (index != 1) return GpuEffectBase::SetInput(record, index);
    if (!record || record->iWidth <= 0 || record->iHeight <= 0) return -1;
    if (!inputTex[1] || tableWidth != record->iWidth || tableHeight != record->iHeight) {
        if (inputTex[1]) glDeleteTextures(1, &inputTex[1]);
        glGenTextures(1, &inputTex[1]);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, inputTex[1]);
        // Entries are stored with 8 bits per component: clamped to 0..1 and quantised to 1/255.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, record->iWidth, record->iHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        ClearTable();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        tableWidth = record->iWidth;
        tableHeight = record->iHeight;
    }
    inputs[1] = *record;
    return 0;
}

// A new table starts as zeros, not as whatever the driver leaves in new storage, so a table that
// is never sent gives a defined picture. It is cleared on the GPU: host memory of its size would
// be far larger than the texture (four floats an entry).
void GpuEffectLut::ClearTable() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GLuint clearing = 0;
    glGenFramebuffers(1, &clearing);
    glBindFramebuffer(GL_FRAMEBUFFER, clearing);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, inputTex[1], 0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    glDeleteFramebuffers(1, &clearing);
}

int GpuEffectLut::UploadPictureAndTable(GpuCpuBuffer* picture, GpuCpuBuffer* table) {
    // The picture alone (a null second and third source are skipped); like the table it is sent
    // whatever its "unchanged" mark says. Missing pixels stop before the table.
    int status = UploadInputs3(picture, nullptr, nullptr);
    if (status == -1) return -1;
    if (table && table->pPixels && !IsOnGpu(table) && !StatesTooLittleMemory(*table, kTableEntryBytes) &&
        inputTex[1]) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, inputTex[1]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tableWidth, tableHeight, GL_RGBA, GL_FLOAT,
                        table->pPixels);
        status |= static_cast<int>(glGetError());
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    return status;
}

// Nearest entries and texels, no mipmaps.
int GpuEffectLut::Render() { return RenderNearest(2, false); }

TESSARO_REGISTER_EFFECT(kEffectLut, GpuEffectLut)

}  // namespace tessaro
