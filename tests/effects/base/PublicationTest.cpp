// A producer is trusted only for the records it published itself and still holds.
#include "effects/base/GpuEffectBase.h"
#include "kernel/EffectIds.h"
#include "kernel/TessaroKernel.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(Publication, OnlyARecordTheInstancePublishedAtThatVersionIsOnTheGpu) {
    TessaroKernel kernel;
    ASSERT_EQ(0, kernel.Create(nullptr));
    GpuEffectBase* producer = kernel.GetEffect(kEffectInvert);
    GpuEffectBase* consumer = kernel.GetEffect(kEffectBrightContr);
    test::Picture src(16, 8), published(16, 8), bigger(32, 16);
    src.Fill(test::Random(16, 8, 1));
    test::MakeDestination(&published, 0);
    producer->Prepare1(&src.rec, &published.rec);
    producer->UploadInput(&src.rec);
    producer->BindInput(&src.rec);
    producer->Render();
    producer->PublishResult(&published.rec);
    EXPECT_TRUE(consumer->IsOnGpu(&published.rec));

    // What a record of a freed instance looks like when a new one takes the freed address: the
    // owner is live, the versions name the GPU copy, but this instance never published it.
    GpuCpuBuffer stranger = published.rec;
    EXPECT_FALSE(consumer->IsOnGpu(&stranger)) << "a copy the instance never published";
    GpuCpuBuffer older = published.rec;
    published.rec.iGpuVersion = published.rec.iVersion = published.rec.iVersion + 1;
    EXPECT_FALSE(consumer->IsOnGpu(&published.rec)) << "a version the instance never published";
    published.rec = older;
    EXPECT_TRUE(consumer->IsOnGpu(&published.rec));

    // New targets for another shape: nothing published before is held any more.
    producer->Prepare1(&src.rec, &bigger.rec);
    EXPECT_FALSE(consumer->IsOnGpu(&published.rec)) << "after the producer's targets were replaced";
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace
}  // namespace tessaro
