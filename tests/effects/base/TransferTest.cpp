// Shapes, residency and the transfers of the framework, seen from inside.
#include "effects/base/GpuEffectBase.h"
#include "engine/CallFrame.h"
#include "kernel/EffectIds.h"
#include "kernel/TessaroKernel.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <climits>

namespace tessaro {
namespace {

using test::Picture;
using test::Pixels;

TEST(Shape, FieldArgumentAndInterlaceFlag) {
    // A field layout puts both fields side by side: 720 x 576 becomes 1440 x 288. An explicit
    // argument wins over the record's flag, so 0 with flag 1 stays a frame; -1 takes the field
    // from the flag, and flag 0 then means a frame.
    const struct {
        int fieldArg, interlaced;
        Shape want;
    } cases[] = {
        {1, 0, {1440, 288, 1}}, {2, 1, {1440, 288, 2}}, {0, 1, {720, 576, 0}},
        {-1, 1, {1440, 288, 1}}, {-1, 3, {1440, 288, 3}}, {-1, 0, {720, 576, 0}},
    };
    for (const auto& c : cases) {
        GpuCpuBuffer r{};
        r.iWidth = 720;
        r.iHeight = 576;
        r.isInterlaced = c.interlaced;
        EXPECT_EQ(c.want, GpuShape(r, c.fieldArg)) << c.fieldArg << " " << c.interlaced;
    }
    GpuCpuBuffer odd{};
    odd.iWidth = 5;
    odd.iHeight = 7;
    // Halving rounds down, so 7 rows give 3 and the odd row is dropped.
    EXPECT_EQ((Shape{10, 3, 1}), GpuShape(odd, 1));
    // A width too large to double saturates instead of overflowing.
    GpuCpuBuffer wide{};
    wide.iWidth = INT_MAX;
    wide.iHeight = 4;
    EXPECT_EQ((Shape{INT_MAX, 2, 1}), GpuShape(wide, 1));
    // The lower end saturates too: doubling INT_MIN must not wrap round to 0.
    wide.iWidth = INT_MIN;
    EXPECT_EQ(INT_MIN, GpuShape(wide, 1).width);
}

TEST(Shape, RecordsTheGlCannotHoldAreRefused) {
    // The 8192 limit applies to the shape on the GPU, not to the record. As fields, a width of
    // 4096 doubles to exactly 8192 and passes, while 4097 gives 8194 and fails. A single row is
    // valid as a frame but halves to height 0 as fields.
    const struct {
        int w, h, fieldArg;
        bool valid;
    } cases[] = {
        {16, 8, 0, true}, {0, 8, 0, false}, {16, -1, 0, false}, {16, 1, 1, false},
        {16, 1, 0, true}, {40000, 40000, 0, false}, {8193, 4, 0, false}, {4097, 4, 1, false}, {4096, 4, 1, true},
        {INT_MAX, 2, 0, false},
    };
    for (const auto& c : cases) {
        GpuCpuBuffer r{};
        r.iWidth = c.w;
        r.iHeight = c.h;
        EXPECT_EQ(c.valid, IsValidRecord(&r, c.fieldArg, 8192)) << c.w << "x" << c.h << " " << c.fieldArg;
    }
    EXPECT_FALSE(IsValidRecord(nullptr, 0, 8192));
    // Its byte size is beyond 64 bits; no texture limit is known to refuse it.
    GpuCpuBuffer huge{};
    huge.iWidth = huge.iHeight = INT_MAX;
    EXPECT_FALSE(IsValidRecord(&huge, 0, 0));
    EXPECT_FALSE(IsValidRecord(&huge, 1, 0));
}

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, kernel.Create(nullptr));
        invert = kernel.GetEffect(kEffectInvert);
        ASSERT_NE(nullptr, invert);
    }
    // The effect gets the address of this function's own copy of flag, which lives only until the
    // call returns. Flag 0 runs the pass without inverting the colours.
    int Invert(Picture& src, int field, Picture& dst, int flag = 1) {
        // The kernel finds the effect by id and uses the same instance that invert points to,
        // which is why the tests can inspect invert after a call.
        return OneSource(&kernel, kEffectInvert, &src.rec, field, &dst.rec, &flag, ResultRule::RL);
    }
    TessaroKernel kernel;
    GpuEffectBase* invert = nullptr;
};

TEST_F(FrameworkTest, IsOnGpuCases) {
    Picture src(4, 2), dst(4, 2);
    src.Fill(test::Gradient(4, 2));
    // A real call first gives invert its input texture. Without one, its cases would be refused
    // for the same reason as the unused effect's.
    ASSERT_EQ(0, Invert(src, 0, dst));
    GpuEffectBase* unused = kernel.GetEffect(kEffectBrightContr);  // has no input texture yet
    int garbage = 0;
    unsigned char pixels[4];
    // Without pixels in memory the GPU copy is the only one, so the versions do not matter.
    // Otherwise the newer copy wins: GPU 3 against memory 2 is on the GPU, GPU 3 against memory 4
    // is not. On a tie at 3, modes 11 and 12 choose the GPU, 10 and 13 memory.
    const struct {
        const char* name;
        void* owner;
        unsigned char* pixels;
        int version, gpuVersion, cpuVersion, memMode;
        bool want;
    } cases[] = {
        {"no owner", nullptr, pixels, 1, 1, 0, 10, false},
        {"owner not an effect", &garbage, nullptr, 1, 1, 0, 10, false},
        {"owner without input texture", unused, nullptr, 1, 1, 0, 10, false},
        {"no pixels", invert, nullptr, 5, 1, 9, 10, true},
        {"gpu copy newer", invert, pixels, 3, 3, 2, 10, true},
        {"both current, memory wins", invert, pixels, 3, 3, 3, 10, false},
        {"both current, mode 11", invert, pixels, 3, 3, 3, 11, true},
        {"both current, mode 12", invert, pixels, 3, 3, 3, 12, true},
        {"both current, mode 13", invert, pixels, 3, 3, 3, 13, false},
        {"host wrote after publication", invert, pixels, 4, 3, 4, 10, false},
        {"cpu copy older", invert, pixels, 4, 3, 2, 10, true},
    };
    for (const auto& c : cases) {
        GpuCpuBuffer r{};
        // Published by the instance at the case's GPU version, then given the case's fields.
        r.iVersion = c.gpuVersion - 1;
        // Publishing raises the version by one, hence the minus one above. The instance remembers
        // this very record, so the case's fields are written into it afterwards; a copy of it
        // would not be recognised.
        invert->PublishResult(&r);
        r.pOwner = c.owner;
        r.pPixels = c.pixels;
        r.iVersion = c.version;
        r.iGpuVersion = c.gpuVersion;
        r.iCpuVersion = c.cpuVersion;
        r.iMemMode = c.memMode;
        EXPECT_EQ(c.want, invert->IsOnGpu(&r)) << c.name;
    }
}

TEST_F(FrameworkTest, TargetsAreKeptForAnyDestinationOfTheSameShape) {
    Picture src(8, 4);
    src.Fill(test::Gradient(8, 4));
    Picture a(8, 4), b(16, 8), c(8, 4);
    ASSERT_EQ(0, Invert(src, 0, a));
    const GLuint first = invert->Target(0)->name;
    ASSERT_EQ(0, Invert(src, 0, c));  // a fresh record of the same shape
    EXPECT_EQ(first, invert->Target(0)->name);
    EXPECT_EQ(c.rec.pOwner, invert);
    EXPECT_EQ(8, c.rec.iGpuWidth);
    // The 16 x 8 destination replaces the targets and the next call replaces them again. The
    // result in a must still equal c, which was drawn before the switch. Names are not compared
    // here, because GL may hand out a freed name again.
    ASSERT_EQ(0, Invert(src, 0, b));
    ASSERT_EQ(0, Invert(src, 0, a));
    EXPECT_TRUE(test::PixelsNear(a.pixels, c.pixels, 8, 0));
    EXPECT_EQ(16, b.rec.iGpuWidth);
}

TEST_F(FrameworkTest, UnchangedSourceIsUploadedOnceAndNewContentAgain) {
    Picture src(4, 2), dst(4, 2);
    src.Fill(test::Gradient(4, 2));
    src.rec.iUploadedVersion = src.rec.iVersion;  // the host says: already on the GPU
    ASSERT_EQ(0, Invert(src, 0, dst));
    EXPECT_EQ(1, invert->Uploads()) << "a texture made in this call is always filled";
    // Same record, same version: the texture is reused and the count stays at 1.
    ASSERT_EQ(0, Invert(src, 0, dst));
    EXPECT_EQ(1, invert->Uploads());
    Picture other(4, 2);
    other.Fill(test::Uniform(4, 2, 1, 2, 3, 4));
    // Both version numbers are made equal to the first record's, so only the record's identity can
    // reveal that the texture holds something else.
    other.rec.iVersion = src.rec.iVersion;
    other.rec.iUploadedVersion = other.rec.iVersion;
    ASSERT_EQ(0, Invert(other, 0, dst));
    EXPECT_EQ(2, invert->Uploads()) << "the texture held another record's content";
}

TEST_F(FrameworkTest, ChainedSourceIsNotUploaded) {
    Picture src(4, 2), mid(4, 2), out(4, 2);
    src.Fill(test::Gradient(4, 2));
    test::MakeDestination(&mid, 0);
    ASSERT_EQ(0, Invert(src, 0, mid));
    GpuEffectBase* second = kernel.GetEffect(kEffectBrightContr);
    // Null parameters are enough here, since the test looks at which texture is bound and not at
    // the resulting pixels.
    ASSERT_EQ(0, OneSource(&kernel, kEffectBrightContr, &mid.rec, 0, &out.rec, nullptr, ResultRule::R0));
    EXPECT_EQ(0, second->Uploads());
    // The second effect samples the first one's target texture directly, so the picture never
    // passes through memory between them.
    EXPECT_EQ(invert->LastTarget()->colorTex, second->BoundTexture(0));
}

TEST_F(FrameworkTest, RawMemoryCallAfterAFieldCallKeepsByteOrder) {
    Picture src(8, 4), dst(8, 4);
    src.Fill(test::Gradient(8, 4));
    // Field 1 leaves the instance with 16 x 2 textures, and the raw call that follows has to
    // return to the 8 x 4 frame.
    ASSERT_EQ(0, Invert(src, 1, dst, 0));
    EXPECT_TRUE(test::PixelsNear(dst.pixels, test::SwapRB(src.pixels), 8, 0));
    tagPicProps props{99, 8, 4, {7, 7, 7, 7, 7}};
    Pixels out(8 * 4 * 4, 0);
    int flag = 0;
    ASSERT_EQ(0, RunPixels(&kernel, kEffectInvert, src.pixels.data(), &props, 0, out.data(), &props, &flag));
    // The record call above returned red and blue exchanged; the raw call must return the bytes in
    // source order, whatever the earlier call left behind.
    EXPECT_TRUE(test::PixelsNear(out, src.pixels, 8, 0));
    EXPECT_EQ(-1, RunPixels(&kernel, kEffectInvert, src.pixels.data(), nullptr, 0, out.data(), &props, &flag));
}

}  // namespace
}  // namespace tessaro
