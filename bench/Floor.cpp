/*
 * Takes one frame through plain GL in separate steps: Upload fills the source texture from host
 * memory, Render draws it at one texel per pixel into a texture behind a framebuffer object, and
 * ReadBack copies that target to host memory. The constructor makes the GL objects and the
 * destructor deletes them, so both need the same context current. The steps share those textures
 * and do not check on each other, so a caller that wants the uploaded picture back has to call
 * them in that order.
 */
#include "bench/Floor.h"

#include <cstring>

namespace tessaro::bench {
namespace {

const char* const kVertex =
    "#version 120\n"
    "void main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_Position = gl_Vertex; }\n";
const char* const kFragment =
    "#version 120\n"
    "uniform sampler2D source;\n"
    "void main() { gl_FragColor = texture2D(source, gl_TexCoord[0].st); }\n";

GLuint Shader(GLenum type, const char* text) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

GLuint NewTexture(int width, int height, GLenum order) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, order, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minification filter reads mipmaps. Only level 0 exists here, so without this
    // line the texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

}  // namespace

// Both host buffers hold width * height * 4 bytes, 8294400 each at 1920 x 1080. result_ takes its
// size from source_, so source_ has to stay declared before it.
Floor::Floor(int width, int height, Transfer transfer)
    : width_(width),
      height_(height),
      transfer_(transfer),
      source_(static_cast<std::size_t>(width) * height * 4, 0x80),
      result_(source_.size()) {
    texture_ = NewTexture(width, height, GL_RGBA);
    target_ = NewTexture(width, height, transfer.targetOrder);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGenBuffers(1, &pack_);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pack_);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(result_.size()), nullptr, GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    const GLuint vs = Shader(GL_VERTEX_SHADER, kVertex), fs = Shader(GL_FRAGMENT_SHADER, kFragment);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The program keeps attached shaders alive; these calls only flag them, and they go when the
    // program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    glUseProgram(program_);
    // glUniform1i writes to the program in use, hence the bind around it. Unit 0 is the one Upload
    // and Render select.
    glUniform1i(glGetUniformLocation(program_, "source"), 0);
    glUseProgram(0);
}

Floor::~Floor() {
    glDeleteProgram(program_);
    glDeleteBuffers(1, &pack_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &target_);
    glDeleteTextures(1, &texture_);
}

void Floor::Upload() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, transfer_.upload, GL_UNSIGNED_BYTE, source_.data());
}

void Floor::Render(bool finish) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (finish) glFinish();
}

void Floor::ReadBack() {
    if (!transfer_.pack) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glReadPixels(0, 0, width_, height_, transfer_.read, GL_UNSIGNED_BYTE, result_.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pack_);
    // With a pack buffer bound the last argument is an offset into it, so null means its first
    // byte. The mapping below waits until the pixels have arrived.
    glReadPixels(0, 0, width_, height_, transfer_.read, GL_UNSIGNED_BYTE, nullptr);
    if (const void* mapped = glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY)) {
        std::memcpy(result_.data(), mapped, result_.size());
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace tessaro::bench
