// Two engines, the second set to share with the first before its initialisation: GL objects made
// in one context are usable in the other; an engine that does not share sees none of them.
#include "engine/TessaroEngine.h"
#include "platform/Gl.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace tessaro::test {
namespace {

TEST(ContextSharing, TextureMadeInOneContextIsUsableInThePartner) {
    CTessaroEngine first, second, alone;
    ASSERT_EQ(0, first.Gpu_InitEngine(0, 0, 0, nullptr));
    second.SetShareListsInstance(&first);
    ASSERT_EQ(0, second.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, alone.Gpu_InitEngine(0, 0, 0, nullptr));

    const std::array<std::uint8_t, 8> texels{10, 20, 30, 40, 250, 150, 50, 0};
    ASSERT_EQ(0, first.SelectCurContext());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glFinish();

    ASSERT_EQ(0, second.SelectCurContext());
    EXPECT_EQ(GL_TRUE, glIsTexture(texture));
    std::array<std::uint8_t, 8> read{};
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(texels, read);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());

    ASSERT_EQ(0, alone.SelectCurContext());
    EXPECT_EQ(GL_FALSE, glIsTexture(texture));

    ASSERT_EQ(0, first.SelectCurContext());
    glDeleteTextures(1, &texture);
    first.ReleaseCurContext();
}

}  // namespace
}  // namespace tessaro::test
