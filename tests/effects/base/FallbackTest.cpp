// An effect whose shader texts are missing still renders, through fixed-function texturing.
#include "effects/base/GpuEffectBase.h"
#include "kernel/TessaroKernel.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

class NoShaders : public GpuEffectBase {
public:
    NoShaders() : GpuEffectBase(kDesc, nullptr, 0) {}

private:
    static constexpr EffectDesc kDesc{.fragmentId = 1, .vertexId = 2};
};

TEST(Fallback, DrawsTheInputWithTheBlendEnvironment) {
    TessaroKernel kernel;
    ASSERT_EQ(0, kernel.Create(nullptr));
    // Another effect's program is current: it must not draw for the fallback.
    GpuEffectBase* other = kernel.GetEffect(22);
    other->Init();
    glUseProgram(other->Program());

    NoShaders effect;
    effect.Attach(&kernel, kernel.NativeContext());
    test::Picture src(4, 2), dst(4, 2);
    src.Fill(test::Random(4, 2, 3));
    effect.Prepare1(&src.rec, &dst.rec);
    EXPECT_EQ(0u, effect.Program());
    EXPECT_NE(std::string::npos, effect.BuildLog().find("not found"));
    effect.UploadInput(&src.rec);
    effect.BindInput(&src.rec);
    effect.Render();
    ASSERT_EQ(0, effect.ReadBack(&dst.rec));
    // GL_BLEND with a white colour and a black environment colour gives 1 - texture, alpha kept.
    test::Pixels want = test::SwapRB(src.pixels);
    for (std::size_t i = 0; i < want.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) want[i + c] = static_cast<std::uint8_t>(255 - want[i + c]);
    }
    EXPECT_TRUE(test::PixelsNear(dst.pixels, want, 4, 1));
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

}  // namespace
}  // namespace tessaro
