// The default pass rebuilds mipmaps only where a sample can read them, and the pictures are the
// same as when it rebuilds them every time.
#include "effects/base/GpuEffectBase.h"
#include "engine/CallFrame.h"
#include "kernel/EffectIds.h"
#include "kernel/TessaroKernel.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>


namespace tessaro {
namespace {

// The entry point the library calls: libepoxy's dispatch pointer, or the Windows build's own.
#if defined(_WIN32)
PFNGLGENERATEMIPMAPPROC& GenerateMipmapEntry() { return glGenerateMipmap; }
#else
PFNGLGENERATEMIPMAPPROC& GenerateMipmapEntry() { return epoxy_glGenerateMipmap; }
#endif

int generated = 0;
PFNGLGENERATEMIPMAPPROC realGenerateMipmap = nullptr;
void APIENTRY CountingGenerateMipmap(GLenum target) {
    ++generated;
    realGenerateMipmap(target);
}

class MipmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, kernel.Create(nullptr));
        glGenerateMipmap(GL_TEXTURE_2D);  // resolves libepoxy's entry point before it is wrapped
        glGetError();
        realGenerateMipmap = GenerateMipmapEntry();
        GenerateMipmapEntry() = CountingGenerateMipmap;
    }
    void TearDown() override { GenerateMipmapEntry() = realGenerateMipmap; }

    int Run(int id, test::Picture& src, test::Picture& dst, const void* params) {
        return OneSource(&kernel, id, &src.rec, 0, &dst.rec, params, ResultRule::RL);
    }
    TessaroKernel kernel;
};

// A one-to-one read builds no level; a read that shrinks builds them once for each new content.
TEST_F(MipmapTest, BuiltForNewContentOnlyAndNotForAOneToOneRead) {
    test::Picture src(32, 16), same(32, 16), dst(16, 8);
    src.Fill(test::Random(32, 16, 1));
    const int flag = 1;
    generated = 0;
    ASSERT_EQ(0, Run(kEffectInvert, src, same, &flag));
    EXPECT_EQ(0, generated) << "one texel per pixel";
    ASSERT_EQ(0, Run(kEffectInvert, src, dst, &flag));
    EXPECT_EQ(1, generated) << "for its first content";
    const test::Pixels first = dst.pixels;
    src.rec.iUploadedVersion = src.rec.iVersion;  // unchanged: not uploaded again
    ASSERT_EQ(0, Run(kEffectInvert, src, dst, &flag));
    EXPECT_EQ(1, generated);
    EXPECT_EQ(first, dst.pixels);
    src.Fill(test::Random(32, 16, 2));
    ASSERT_EQ(0, Run(kEffectInvert, src, dst, &flag));
    EXPECT_EQ(2, generated);
}

// A one-to-one read builds no level; when the same picture is then shrunk four times, the levels
// still hold the picture before it and are built again.
TEST_F(MipmapTest, ShrinkingAfterAOneToOneReadBuildsTheLevelsAboveOne) {
    test::Picture src(64, 32), same(64, 32), quarter(16, 8), alone(16, 8);
    const int flag = 1;
    src.Fill(test::Random(64, 32, 4));
    ASSERT_EQ(0, Run(kEffectInvert, src, quarter, &flag));
    src.Fill(test::Random(64, 32, 5));
    ASSERT_EQ(0, Run(kEffectInvert, src, same, &flag));
    src.rec.iUploadedVersion = src.rec.iVersion;
    ASSERT_EQ(0, Run(kEffectInvert, src, quarter, &flag));

    TessaroKernel fresh;
    ASSERT_EQ(0, fresh.Create(nullptr));
    ASSERT_EQ(0, OneSource(&fresh, kEffectInvert, &src.rec, 0, &alone.rec, &flag, ResultRule::RL));
    EXPECT_EQ(alone.pixels, quarter.pixels);
}

TEST_F(MipmapTest, APublishedSourceNeedsNoneAndGivesTheSamePicture) {
    test::Picture src(32, 16), mid(32, 16), out(32, 16), again(32, 16);
    src.Fill(test::Random(32, 16, 3));
    test::MakeDestination(&mid, 0);
    const int flag = 1;
    BrightContrParams p{1.3f, 1, 0.02f, 0.2f, 0, 0, 1, 1, 1, 0, 0};
    ASSERT_EQ(0, Run(kEffectInvert, src, mid, &flag));
    generated = 0;
    ASSERT_EQ(0, Run(kEffectBrightContr, mid, out, &p));
    EXPECT_EQ(0, generated) << "a render target samples nearest";

    // With the levels of the producer's texture built, as a pass that always builds them did.
    ASSERT_EQ(0, Run(kEffectInvert, src, mid, &flag));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, kernel.GetEffect(kEffectInvert)->LastTarget()->colorTex);
    realGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_EQ(0, Run(kEffectBrightContr, mid, again, &p));
    EXPECT_EQ(out.pixels, again.pixels);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

}  // namespace
}  // namespace tessaro
