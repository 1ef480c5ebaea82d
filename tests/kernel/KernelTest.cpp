/*
 * Drives a kernel directly, without the engine class, to check which effects it makes and owns and
 * how it takes, keeps and gives back contexts. The fixture creates a fresh kernel before each of
 * its tests, so a failed Create stops the test before its body runs. The two tests outside the
 * fixture allocate a kernel with new, because they must choose the moment at which it is
 * destroyed.
 */
#include "effects/base/GpuEffectBase.h"
#include "kernel/EffectIds.h"
#include "kernel/TessaroKernel.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <thread>

namespace tessaro {
namespace {

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, kernel.Create(nullptr)); }
    TessaroKernel kernel;
};

TEST_F(KernelTest, RegistryMakesOneInstancePerId) {
    GpuEffectBase* first = kernel.GetEffect(kEffectInvert);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, kernel.GetEffect(kEffectInvert));
    EXPECT_TRUE(kernel.OwnsEffect(first));
    for (int id : {0, 1, 37, 49, 52, 101, 103, -5}) {
        EXPECT_EQ(nullptr, kernel.GetEffect(id)) << "id " << id;
    }
}

TEST_F(KernelTest, EveryIdOfTheTableHasItsClass) {
    int classes = 0;
    for (int id = 2; id <= kEffectMixLevels; ++id) {
        // Ids between the listed ones are gaps and must give null, so the loop checks both
        // answers.
        const bool listed = (id <= kEffectBeauty) || id == kEffectMix2Levels || id == kEffectAlphaWipe ||
                            id == kEffectMixLevels;
        EXPECT_EQ(listed, kernel.GetEffect(id) != nullptr) << "id " << id;
        classes += listed;
    }
    EXPECT_EQ(TessaroKernel::kSlots, classes);
}

TEST_F(KernelTest, SelectRefusesAtOnceWhileTheContextLockIsHeld) {
    ASSERT_TRUE(kernel.ContextLock().Acquire());
    // Starting at 0 means that -1 can only come from SelectContext. The join comes before the
    // release, so a call that waited for the lock would hang here.
    int result = 0;
    std::thread other([&] { result = kernel.SelectContext(); });
    other.join();
    EXPECT_EQ(-1, result);
    kernel.ContextLock().Release();
    EXPECT_EQ(0, kernel.SelectContext());
}

TEST_F(KernelTest, TestGpuCapsKeepsTheCallersContext) {
    ASSERT_EQ(0, kernel.SelectContext());
    EXPECT_EQ(1, kernel.TestGpuCaps());
    EXPECT_TRUE(kernel.ContextIsCurrent());
    EXPECT_EQ(1, kernel.TestGpuCaps());
    // Two calls but one creation: the second answer was given without making another test context.
    EXPECT_EQ(1, platform::TestContextCreations());
}

TEST(Kernel, TeardownWithNoContextCurrentFreesTheEffectsAndRestoresNone) {
    auto* kernel = new TessaroKernel;
    ASSERT_EQ(0, kernel->Create(nullptr));
    ASSERT_NE(nullptr, kernel->GetEffect(kEffectInvert));
    platform::CurrentContext::ReleaseAll();
    delete kernel;  // makes its own context current to free the instance's objects
    EXPECT_FALSE(platform::CurrentContext::Any());
}

TEST(Kernel, ShareWithAReleasedPartnerIsNotTrusted) {
    auto* partner = new TessaroKernel;
    ASSERT_EQ(0, partner->Create(nullptr));
    GpuEffectBase* foreign = partner->GetEffect(kEffectInvert);
    TessaroKernel kernel;
    kernel.pShareKernel = partner;
    ASSERT_EQ(0, kernel.Create(nullptr));
    EXPECT_TRUE(kernel.OwnsEffect(foreign));
    delete partner;
    EXPECT_FALSE(kernel.OwnsEffect(foreign));
}

}  // namespace
}  // namespace tessaro
