// Trust between kernels follows live share groups: symmetric, transitive, and gone with a
// released member even when an unrelated kernel takes its address.
#include "effects/base/GpuEffectBase.h"
#include "kernel/EffectIds.h"
#include "kernel/TessaroKernel.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <new>

namespace tessaro {
namespace {

TEST(ShareGroup, EveryMemberTrustsEveryOther) {
    TessaroKernel first;
    ASSERT_EQ(0, first.Create(nullptr));
    TessaroKernel second;
    second.pShareKernel = &first;
    ASSERT_EQ(0, second.Create(nullptr));
    TessaroKernel third;
    // Names only the second kernel, so trust between first and third has to come through it.
    third.pShareKernel = &second;
    ASSERT_EQ(0, third.Create(nullptr));
    TessaroKernel alone;
    ASSERT_EQ(0, alone.Create(nullptr));

    TessaroKernel* group[] = {&first, &second, &third};
    for (TessaroKernel* producer : group) {
        const GpuEffectBase* effect = producer->GetEffect(kEffectInvert);
        // The inner loop includes the producer itself, so ownership of a kernel's own effects is
        // covered along with that of its partners.
        for (TessaroKernel* consumer : group) EXPECT_TRUE(consumer->OwnsEffect(effect));
        EXPECT_FALSE(alone.OwnsEffect(effect));
        EXPECT_FALSE(producer->OwnsEffect(alone.GetEffect(kEffectInvert)));
    }
    for (TessaroKernel* member : group) {
        // Makes each member's context current in turn; whichever one it is, all three must
        // recognise it as their group's.
        ASSERT_EQ(0, member->SelectContext());
        for (TessaroKernel* k : group) EXPECT_TRUE(k->GroupContextIsCurrent());
        EXPECT_FALSE(alone.GroupContextIsCurrent());
    }
    platform::CurrentContext::ReleaseAll();
    EXPECT_FALSE(first.GroupContextIsCurrent());
}

TEST(ShareGroup, APartnerReplacedAtItsAddressIsNotTrusted) {
    // Raw storage lets two kernels live one after the other at the same address. It must be
    // aligned for the type, and placement new means that each destructor is called by hand.
    alignas(TessaroKernel) unsigned char storage[sizeof(TessaroKernel)];
    auto* partner = new (storage) TessaroKernel;
    ASSERT_EQ(0, partner->Create(nullptr));
    TessaroKernel kernel;
    kernel.pShareKernel = partner;
    ASSERT_EQ(0, kernel.Create(nullptr));
    partner->~TessaroKernel();

    // An unrelated kernel where the partner was.
    auto* stranger = new (storage) TessaroKernel;
    ASSERT_EQ(0, stranger->Create(nullptr));
    const GpuEffectBase* foreign = stranger->GetEffect(kEffectInvert);
    // The pointer given as the share partner now equals the stranger's address, so a check that
    // compared addresses alone would wrongly accept this effect.
    EXPECT_FALSE(kernel.OwnsEffect(foreign));
    EXPECT_FALSE(stranger->OwnsEffect(kernel.GetEffect(kEffectInvert)));
    ASSERT_EQ(0, stranger->SelectContext());
    EXPECT_FALSE(kernel.GroupContextIsCurrent());
    stranger->~TessaroKernel();
}

}  // namespace
}  // namespace tessaro
