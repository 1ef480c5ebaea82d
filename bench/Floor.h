// The bare-GL floor: what one frame costs with nothing but GL between the memory and the GPU.
// Upload with glTexSubImage2D, one textured pass with a trivial shader into a framebuffer
// object, read-back through a mapped pixel-pack buffer, in the formats the library uses.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace tessaro::bench {

// How the pixels travel. The floor uses the library's formats as they stood: GL_RGBA data in and
// out of the textures, a GL_BGRA read through the pack buffer. The other settings measure the
// alternatives (the order of the data a target is made from, a read straight into host memory).
struct Transfer {
    GLenum upload = GL_RGBA;       // order of the uploaded bytes; the texture is made from GL_RGBA
    GLenum targetOrder = GL_RGBA;  // order of the data the target's texture is made from
    GLenum read = GL_BGRA;
    bool pack = true;              // through a pixel-pack buffer, mapped and copied out
};

class Floor {
public:
    // In the GL context current on this thread.
    Floor(int width, int height, Transfer transfer = {});
    ~Floor();
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    void Upload();
    // One pass; `finish` waits for it, as a render-only measurement must.
    void Render(bool finish);
    void ReadBack();

private:
    int width_;
    int height_;
    Transfer transfer_;
    std::vector<std::uint8_t> source_;
    std::vector<std::uint8_t> result_;
    GLuint texture_ = 0;
    GLuint target_ = 0;
    GLuint framebuffer_ = 0;
    GLuint pack_ = 0;
    GLuint program_ = 0;
};

}  // namespace tessaro::bench
