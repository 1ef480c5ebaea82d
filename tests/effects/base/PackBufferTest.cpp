// Copies out of the read-back buffer never exceed what the buffer really holds, whatever shape
// the instance remembers for it.
#include "effects/base/GpuEffectBase.h"
#include "kernel/EffectIds.h"
#include "kernel/TessaroKernel.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tessaro {
namespace {

class ShrunkPackBuffer : public GpuEffectBase {
public:
    ShrunkPackBuffer() : GpuEffectBase(kDesc, nullptr, 0) {}
    // The buffer's name now means a buffer of `bytes`, as a name can after the objects of another
    // context were created under it.
    void Shrink(GLsizeiptr bytes) const {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, readPbo);
        glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }

private:
    static constexpr EffectDesc kDesc{.fragmentId = 1, .vertexId = 2};  // fixed-function pass
};

TEST(PackBuffer, CopiesAreBoundByTheBuffersRealSize) {
    TessaroKernel kernel;
    ASSERT_EQ(0, kernel.Create(nullptr));
    constexpr int kKept = 16;
    const struct {
        const char* name;
        bool raw;
    } cases[] = {{"ReadBack", false}, {"ReadBackPixels", true}};
    for (const auto& c : cases) {
        ShrunkPackBuffer effect;
        effect.Attach(&kernel, kernel.NativeContext());
        test::Picture src(16, 8), dst(16, 8);
        src.Fill(test::Random(16, 8, 3));
        effect.Prepare1(&src.rec, &dst.rec);
        effect.UploadInput(&src.rec);
        effect.BindInput(&src.rec);
        effect.Render();
        effect.Shrink(kKept);
        std::fill(dst.pixels.begin(), dst.pixels.end(), 0xAB);
        if (c.raw) {
            effect.ReadBackPixels(dst.pixels.data(), &dst.rec);
        } else {
            effect.ReadBack(&dst.rec);
        }
        EXPECT_TRUE(std::all_of(dst.pixels.begin() + kKept, dst.pixels.end(), [](std::uint8_t b) { return b == 0xAB; }))
            << c.name << " copied past the buffer's " << kKept << " bytes";
        while (glGetError() != GL_NO_ERROR) {
        }
    }
}

}  // namespace
}  // namespace tessaro
