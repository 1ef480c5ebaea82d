// The bare-GL floor: what one frame costs with nothing but GL between the memory and the GPU.
// Upload with glTexSubImage2D, one textured pass with a trivial shader into a framebuffer
// object, read-back through a mapped pixel-pack buffer, in the formats the library uses.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace tessaro::bench {

class Floor {
public:
    Floor(int width, int height);  // in the GL context current on this thread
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
    std::vector<std::uint8_t> source_;
    std::vector<std::uint8_t> result_;
    GLuint texture_ = 0;
    GLuint target_ = 0;
    GLuint framebuffer_ = 0;
    GLuint pack_ = 0;
    GLuint program_ = 0;
};

}  // namespace tessaro::bench
